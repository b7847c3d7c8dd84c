// The stage scene's rules step: motion, aiming, placing, taking back and launching shots, the pause key
// and the clear explosion. The collisions are in stage_collisions.cpp.
#include "play/stage_rules.h"

#include <cmath>

#include "play/aim_state.h"
#include "play/pause_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/sound.h"

namespace {

// Minimum gaps in milliseconds since g_LastShotTime, which placing and taking back both refresh.
constexpr uint32_t kPlaceDebounce = 10;
constexpr uint32_t kTakeBackDebounce = 200;
constexpr uint32_t kLaunchDebounce = 100;

void Aim(const InputState& in) {
  // The aim is frozen once the round is full or while balls are in flight; the clamp below still
  // runs.
  if (g_PlacedTotal != g_PlaceLimit && g_BallsInFlight == 0) {
    if (in.LEFT) g_AimAngle -= 2.0f;
    // With BUTTON_1 held the two steps nearly cancel: -2.0 + 1.9 turns the barrel by only 0.1
    // degrees a frame, for fine aiming.
    if (in.BUTTON_1 && in.LEFT) g_AimAngle += 1.9f;
    if (in.RIGHT) g_AimAngle += 2.0f;
    if (in.BUTTON_1 && in.RIGHT) g_AimAngle -= 1.9f;
    if (in.BUTTON_2) g_AimAngle = 270.0f;
  }
  // 270 is straight up because y grows downwards, so this range keeps a shot at least 10 degrees
  // above the horizontal.
  if (g_AimAngle < 190.0f) g_AimAngle = 190.0f;
  if (g_AimAngle > 350.0f) g_AimAngle = 350.0f;
}

void OpenPauseMenu() {
  g_Paused = 1;
  g_PauseSelection = 0;
  g_PausePhase = 0;
  g_PauseRingSize = 0.0f;
  g_PauseItemSpacing = 0.0f;
  g_PauseRingAngle = 0.0f;
}

}  // namespace

void MoveBalls() {
  for (StageObject& ball : g_Balls) {
    // A ball with no bounces left (0) or lost at the bottom (-1) stands still even if it is still
    // active.
    if (ball.active && ball.bounces > 0) {
      ball.x += ball.dx;
      ball.y += ball.dy;
    }
  }
}

// Both numbers run over the whole stage, not one round: with 3 shots per launch the limit goes 3,
// 6, 9.
bool RoundComplete() { return g_PlacedTotal == g_PlaceLimit; }

void PlaceShot() {
  if (g_PlacedTotal < 0 || g_PlacedTotal >= kBallCount) return;
  PlayEffect(SOUND_SHOT);
  StageObject& ball = g_Balls[g_PlacedTotal];
  float a = g_AimAngle * g_DegToRad;
  // The step is 5 pixels a frame along the aim; the ball stays inactive, so it does not move until
  // LaunchRound.
  ball.dy = 5.0f * std::sin(a);
  ball.dx = 5.0f * std::cos(a);

  // Newest first: shifting from the far end copies each entry before it is overwritten, and the
  // oldest drops out.
  for (int j = kBarrelCount - 1; j > 0; --j) g_PlacedTypes[j] = g_PlacedTypes[j - 1];
  g_PlacedTypes[0] = g_QueueTypes[0];
  g_PlacedInRound += 1;

  g_QueueLength -= 1;
  // The length is already reduced: from 5 it is now 4, and entries 1 to 4 move to 0 to 3.
  for (int j = 0; j < g_QueueLength && j < kQueueMax - 1; ++j) {
    g_QueueTypes[j] = g_QueueTypes[j + 1];
    g_QueueBounces[j] = g_QueueBounces[j + 1];
  }
  g_PlacedTotal += 1;

  if (g_SavedShotCount < kBarrelCount - 1) {
    g_SavedShotCount += 1;
    int r = g_SavedShotCount;
    // A path of count segments has count + 1 points, so count stops one below the array size.
    int count = g_AimPathCount < 0 ? 0 : g_AimPathCount > kAimPathPoints - 1 ? kAimPathPoints - 1 : g_AimPathCount;
    for (int p = 0; p <= count; ++p) {
      g_SavedShotX[r][p] = g_AimPathX[p];
      g_SavedShotY[r][p] = g_AimPathY[p];
    }
    g_SavedShotSegments[r] = count;
    // Read from the placed list, since the queue's head has already moved on to the next ball.
    g_SavedShotType[r] = g_PlacedTypes[0];
  }
  g_BarrelCount += 1;
  g_LastShotTime = g_FrameTime;
}

void SoundRoundComplete() {
  if (g_RoundCompleteSounded == 0 && RoundComplete()) {
    PlayEffect(SOUND_ROUND_READY);
    g_RoundCompleteSounded = 1;
  }
}

void TakeBackShot() {
  if (g_PlacedTotal < 1 || g_PlacedTotal > kBallCount) return;
  PlayEffect(SOUND_SHOT);
  g_QueueLength += 1;
  // Highest index to fill, held inside the table: a length grown from 4 to 5 moves entries 0 to 3
  // up to 1 to 4.
  int last = g_QueueLength - 1 < kQueueMax - 1 ? g_QueueLength - 1 : kQueueMax - 1;
  for (int j = last; j > 0; --j) {
    g_QueueTypes[j] = g_QueueTypes[j - 1];
    g_QueueBounces[j] = g_QueueBounces[j - 1];
  }
  g_QueueTypes[0] = g_PlacedTypes[0];
  // The placed list keeps types only, so the budget comes from the ball itself, before
  // g_PlacedTotal drops.
  g_QueueBounces[0] = g_Balls[g_PlacedTotal - 1].bounces;

  g_PlacedInRound -= 1;
  for (int j = 0; j < kBarrelCount - 1; ++j) g_PlacedTypes[j] = g_PlacedTypes[j + 1];

  g_PlacedTotal -= 1;
  // Lets the ready sound play again when the round is refilled.
  g_RoundCompleteSounded = 0;
  g_BarrelCount -= 1;
  g_SavedShotCount -= 1;
  g_LastShotTime = g_FrameTime;
}

void LaunchRound(bool countEach) {
  // Raising the limit makes RoundComplete false at once, which opens placing for the next round.
  g_PlaceLimit += g_BallsPerLaunch;
  g_LaunchedTotal += g_PlacedInRound;
  g_PlacedInRound = 0;
  g_SavedShotCount = 0;
  if (!countEach) g_BallsInFlight = g_BallsPerLaunch;
  for (int i = 0; i < g_PlacedTotal && i < kBallCount; ++i) {
    StageObject& ball = g_Balls[i];
    // Balls of earlier rounds keep this flag: at a second launch of 3, balls 0 to 2 are skipped
    // and 3 to 5 start.
    if (ball.launched) continue;
    ball.active = 1;
    ball.launched = 1;
    if (countEach) g_BallsInFlight += 1;
  }
  g_RoundCompleteSounded = 0;
}

void ExplodeAllCells() {
  for (int c = 0; c < kGridCells; ++c) {
    // The burst needs the old code, so it is saved before the cell is emptied.
    g_FxCode[c] = g_Cells[c].code;
    g_Cells[c].code = BLOCK_EMPTY;
    g_Cells[c].active = 1;
  }
  g_ClearBurstDone = 1;
}

void UpdateStageRules() {
  if (!g_IntroActive && !g_Cleared && !g_Failed && !g_Paused) {
    MoveBalls();

    // Device by device: the aim keys of every device add up, and each device places its own shot.
    for (InputState& in : KeptDevices()) {
      Aim(in);
      if (in.UP && g_BallsInFlight == 0 && g_FrameTime - g_LastShotTime >= kPlaceDebounce &&
          g_PlacedTotal < g_PlaceLimit && g_PlacedTotal < kBallCount) {
        in.UP = 0;
        PlaceShot();
      }
    }

    SoundRoundComplete();

    // LaunchRound zeroes g_PlacedInRound, so shots already launched cannot be taken back.
    TakeEachPress(
        &InputState::DOWN, [] { return g_PlacedInRound > 0 && g_FrameTime - g_LastShotTime >= kTakeBackDebounce; },
        TakeBackShot);
    TakeEachPress(
        &InputState::UP, [] { return RoundComplete() && g_FrameTime - g_LastShotTime >= kLaunchDebounce; },
        [] { LaunchRound(false); });

    // The collisions follow MoveBalls, so they test this frame's positions.
    CollideWalls(kStageWalls);
    CollideBlockFaces();
    FixCorners();

    // No pause while the scene is leaving: its choice would change where the fade-out goes.
    TakeEachPress(
        &InputState::START, [] { return !g_LeaveStage; }, OpenPauseMenu);
  }

  // Outside the block above, because g_Cleared closes that one; g_ClearBurstDone limits the
  // explosion to once per load.
  if (g_Cleared == 1 && g_ClearBurstDone == 0) ExplodeAllCells();
}
