// Bringing each measured scene to its busiest moment, through the keys where play can get there and by
// setting its state where it cannot (play never has thirty balls in flight at once).
#include "bench/busy_scenes.h"

#include <cmath>
#include <cstdio>

#include "platform/backend.h"
#include "platform_soft/busy_frame.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "scenes/ending.h"
#include "scenes/menu.h"
#include "scenes/stage_select.h"
#include "shell/frame.h"
#include "shell/main_window.h"
#include "shell/sprite.h"

namespace bench {
namespace {

bool s_Running = false;

// Runs frames until done() holds, tapping the key every interval frames; false when it never held.
template <typename Done>
bool RunUntil(Done done, int maxFrames, HeadlessKey key, int interval) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    if (interval > 0 && i % interval == interval / 2) TapKey(key);
    RunGameFrame();
  }
  return done();
}

void Require(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "pellox-bench: %s did not come about; its figures are not the busiest case\n", what);
}

void BusyStage() {
  g_FrameNo = SCENE_STAGE;
  g_StageNo = kBusyStage;
  RunGameFrame();
  Require(RunUntil([] { return g_StageRunning && !g_IntroActive && !g_FadeInActive; }, 1200, HeadlessKey::Space, 20),
          "the busy stage's start");
  // Thirty balls over the empty rows below the blocks, flying every way upward; the last four spent and
  // bursting at once.
  for (int b = 0; b < BALL_COUNT; ++b) {
    StageObject& ball = g_Balls[b];
    float a = (195.0f + 150.0f * float(b) / float(BALL_COUNT - 1)) * g_DegToRad;
    ball.x = 30.0f + float((b * 37) % 400);
    ball.y = 430.0f - float((b * 13) % 70);
    ball.dx = 5.0f * std::cos(a);
    ball.dy = 5.0f * std::sin(a);
    for (int k = 0; k < 12; ++k) {
      ball.trailX[k] = ball.x - ball.dx * float(k);
      ball.trailY[k] = ball.y - ball.dy * float(k);
    }
    ball.active = 1;
    ball.launched = 1;
    ball.code = b % BALL_TYPE_COUNT;
    ball.bounces = b < 26 ? 12 : 0;
  }
  g_BallsInFlight = BALL_COUNT;
  g_PlacedTotal = g_LaunchedTotal = 9;
  g_PlacedInRound = 0;
  g_BarrelCount = 9;
  for (int i = 0; i < 8; ++i) g_Barrels[i].angle = 300.0f + 15.0f * float(i);
  // Thirty-three blocks of the lower rows bursting, at every stage of their bursts.
  for (int i = 0; i < 33; ++i) {
    int cell = 66 + i;  // rows 6 to 8
    StageObject& c = g_Cells[cell];
    if (c.code == 0) continue;
    int step = i % 16;
    g_FxCode[cell] = c.code;
    g_FxScaleX[cell] = 20.0f + 2.0f * float(step);
    g_FxScaleY[cell] = 10.0f + 2.0f * float(step);
    g_FxAlpha[cell] = 255 - 15 * step;
    c.code = 0;
    c.active = 1;
  }
}

void BusyMenu() {
  g_FrameNo = SCENE_MENU;
  RunGameFrame();
  Require(RunUntil([] { return g_MenuFadingIn == 0; }, 600, HeadlessKey::Space, 0), "the menu's fade-in");
  TapKey(HeadlessKey::Down);
  RunGameFrames(3);
  Require(g_MenuTurning == 1, "the menu's ring turn");
}

void BusySelect() {
  g_FrameNo = SCENE_STAGE_SELECT;
  RunGameFrame();
  Require(RunUntil([] { return g_SelectFadeInAlpha <= 0; }, 600, HeadlessKey::Space, 0), "stage select's fade-in");
  TapKey(HeadlessKey::Up);
  RunGameFrames(8);  // the move takes 24 frames; the next block's row is halfway in
  Require(g_SelectRowsMoving == 1, "stage select's row move");
}

void BusyEnding() {
  g_FrameNo = SCENE_ENDING;
  RunGameFrame();
  RunGameFrames(100);
  // The credits held, and every square drifting over them.
  g_StaffLine = STAFF_CREDITS_LINE;
  g_StaffPhase = 1;
  g_StaffAlpha = 255;
  g_StaffPhaseTime = g_FrameTime;
  for (int i = 0; i < SPARKLE_COUNT; ++i) {
    g_SparkleActive[i] = 1;
    g_SparkleFresh[i] = 0;
    g_SparkleX[i] = float((i * 53) % 640);
    g_SparkleY[i] = float((i * 97) % 480);
    g_SparkleAngle[i] = float(i) * 0.3f;
    g_SparkleDX[i] = 0.5f + float(i % 5) * 0.3f;
    g_SparkleDY[i] = 0.4f + float(i % 7) * 0.2f;
    g_SparkleSpin[i] = 0.01f * float(1 + i % 10);
    g_SparkleSize[i] = 20.0f + float((i * 7) % 40);
    g_SparkleAlpha[i] = 40 + (i * 11) % 88;
  }
}

BusyScene Capture(const char* name, void (*setUp)()) {
  setUp();
  BusyScene scene;
  scene.name = name;
  scene.state = GameState::Take();
  CaptureRecord(true);
  int draws = 0;
  for (int i = 0; i < kReplayFrames; ++i) {
    RunGameFrame();
    scene.frames.push_back(CaptureLastFrame());
    draws += int(CaptureLastFrame().size());
  }
  CaptureRecord(false);
  scene.drawsPerFrame = double(draws) / kReplayFrames;
  scene.state.Restore();
  return scene;
}

// The synthetic busy frame the reference device was first tuned on, drawn through the same device layer.
BusyScene CaptureSynthetic() {
  DeviceState saved = DeviceCurrentState();
  BusyFrameTextures textures = MakeBusyFrameTextures();
  BusyScene scene;
  scene.name = "synthetic";
  CaptureRecord(true);
  int draws = 0;
  for (int i = 0; i < kReplayFrames; ++i) {
    DrawBusyFrame(textures, i);
    scene.frames.push_back(CaptureLastFrame());
    draws += int(CaptureLastFrame().size());
  }
  CaptureRecord(false);
  scene.drawsPerFrame = double(draws) / kReplayFrames;
  ReleaseBusyFrameTextures(&textures);
  DeviceApplyState(saved);
  return scene;
}

}  // namespace

const std::vector<BusyScene>& BusyScenes() {
  static std::vector<BusyScene> scenes;
  if (scenes.empty()) {
    if (!StartNullGame()) {
      std::fprintf(stderr, "pellox-bench: the game did not start on the null device\n");
      return scenes;
    }
    s_Running = true;
    scenes.push_back(Capture("stage", BusyStage));
    scenes.push_back(Capture("menu", BusyMenu));
    scenes.push_back(Capture("select", BusySelect));
    scenes.push_back(Capture("ending", BusyEnding));
    scenes.push_back(CaptureSynthetic());
  }
  return scenes;
}

const BusyScene* FindBusyScene(const std::string& name) {
  for (const BusyScene& s : BusyScenes())
    if (s.name == name) return &s;
  return nullptr;
}

void StopBusyGame() {
  if (!s_Running) return;
  StopGame();
  s_Running = false;
}

}  // namespace bench
