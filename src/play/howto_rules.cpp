// The tutorial's rules: the stage rules' pieces driven by the script's virtual keys, with the tutorial's
// own debounces, walls, block faces one pixel wider to the right, and arrow blocks that keep the speed.
#include <cmath>

#include "play/collision_state.h"
#include "play/howto_state.h"
#include "play/howto_steps.h"
#include "play/stage_rules.h"
#include "play/stage_state.h"
#include "shell/frame.h"
#include "shell/input.h"

const WallRects kHowToWalls = {
    {450, 0, 640, 480},  // right
    {0, 0, 10, 480},     // left
    {0, 0, 640, 20},     // top
    {0, 520, 640, 530},  // bottom
};

namespace {

constexpr uint32_t kPlaceDebounce = 300;
constexpr uint32_t kTakeBackDebounce = 200;
constexpr uint32_t kLaunchDebounce = 500;
constexpr int kKeyShot = 1;  // place, or launch a complete round
constexpr int kKeyTakeBack = 2;
constexpr int kKeyFineDown = 3;
constexpr int kKeyFineUp = 4;
constexpr int kKeyDown = 5;
constexpr int kKeyStraight = 6;
constexpr int kKeyUp = 7;

// The one arrow block that turns a ball on each face; 11 to 14 turn nothing here.
constexpr int32_t kArrowOfFace[kFaceCount] = {BLOCK_DEFLECT_RIGHT, BLOCK_DEFLECT_LEFT, BLOCK_DEFLECT_UP,
                                              BLOCK_DEFLECT_DOWN};

void Aim() {
  if (g_PlacedTotal == g_PlaceLimit || g_BallsInFlight != 0) return;
  if (g_HowToKeys[kKeyFineDown] && g_AimAngle > 190.0f) g_AimAngle -= 0.2f;
  if (g_HowToKeys[kKeyFineUp] && g_AimAngle < 350.0f) g_AimAngle += 0.2f;
  if (g_HowToKeys[kKeyDown] && g_AimAngle > 190.0f) g_AimAngle -= 2.0f;
  if (g_HowToKeys[kKeyStraight]) g_AimAngle = 270.0f;
  if (g_HowToKeys[kKeyUp] && g_AimAngle < 350.0f) g_AimAngle += 2.0f;
}

// START acknowledges a waiting message and sets the script going again.
void Acknowledge(InputState& in) {
  if (!in.START) return;
  in.START = 0;
  if (g_HowToMessageState == 1) g_HowToMessageState = 2;
  g_HowToScriptActive = 1;
}

// The arrow sends the ball straight out of its face with the sum of its step's magnitudes.
void TurnOffArrow(int b, int cell, Face face) {
  StageObject& ball = g_Balls[b];
  float speed = std::fabs(ball.dx) + std::fabs(ball.dy);
  switch (face) {
    case FACE_RIGHT:
      ball.dx = speed;
      ball.dy = 0.0f;
      break;
    case FACE_LEFT:
      ball.dx = -speed;
      ball.dy = 0.0f;
      break;
    case FACE_TOP:
      ball.dy = -speed;
      ball.dx = 0.0f;
      break;
    case FACE_BOTTOM:
      ball.dy = speed;
      ball.dx = 0.0f;
      break;
  }
  g_LastHitCell[b] = cell;
  ball.bounces -= 1;
  if ((face == FACE_TOP || face == FACE_BOTTOM) && (g_HitRightFace[b] || g_HitLeftFace[b])) ball.bounces += 1;
}

}  // namespace

// Unlike the stage's faces, a reflection does not ask which way the ball moves.
void TestHowToFace(int b, int cell, Face face) {
  StageObject& ball = g_Balls[b];
  const StageObject& block = g_Cells[cell];
  g_TestRect = BlockFaceRect(static_cast<int32_t>(block.x), static_cast<int32_t>(block.y), face, 1);
  g_BallRect = BallPartRect(ball, face);
  if (!RectsOverlap(g_TestRect, g_BallRect) || !NeighbourEmpty(cell, face)) return;
  int32_t arrow = kArrowOfFace[face];
  if ((g_LastHitCell[b] == 0 || g_LastHitCell[b] == cell) && block.code != arrow && ball.bounces >= 0)
    ReflectOffBlock(b, cell, face);
  else if (block.code == arrow && MovingInto(ball, face))
    TurnOffArrow(b, cell, face);
}

void UpdateHowToRules() {
  if (!g_IntroActive && !g_Cleared && !g_Failed) {
    MoveBalls();

    // The script's keys act once for each kept device, as a held key of each would.
    for (InputState& in : KeptDevices()) {
      Aim();
      Acknowledge(in);
      if (g_HowToKeys[kKeyShot] && g_BallsInFlight == 0 && g_FrameTime - g_LastShotTime >= kPlaceDebounce &&
          g_PlacedTotal < g_PlaceLimit && g_PlacedTotal < kBallCount)
        PlaceShot();
    }

    SoundRoundComplete();

    for ([[maybe_unused]] const InputState& in : KeptDevices()) {
      if (g_HowToKeys[kKeyTakeBack] && g_PlacedInRound > 0 && g_FrameTime - g_LastShotTime >= kTakeBackDebounce)
        TakeBackShot();
    }

    for ([[maybe_unused]] const InputState& in : KeptDevices()) {
      if (g_HowToKeys[kKeyShot] && RoundComplete() && g_FrameTime - g_LastShotTime >= kLaunchDebounce)
        LaunchRound(true);
    }

    CollideWalls(kHowToWalls);
    CollideBlockFaces(TestHowToFace);
    FixCorners();
  }

  if (g_Cleared == 1 && g_ClearBurstDone == 0) ExplodeAllCells();
}
