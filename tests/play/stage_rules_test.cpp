// The shot state machine on a controlled clock: aiming, placing, taking back, launching, the round
// sound, the pause key and the clear explosion.
#include "play/aim_state.h"
#include "play/pause_state.h"
#include "play_fixture.h"

namespace {

using namespace play_test;

class RulesTest : public PlayTest {
 protected:
  // A stage of six balls in rounds of three on an empty field, loaded.
  void SetUp() override {
    PlayTest::SetUp();
    WriteStage(1, {{0, 5, BLOCK_TARGET}});
    WriteItems(1, 6, 3, {{1, 3}, {2, 4}, {3, 5}, {0, 6}, {1, 7}, {2, 8}});
    g_StageLoadPending = 1;
    LoadStage();
    g_IntroActive = 0;
    g_LastShotTime = 0;
    g_Records.clear();
  }
  // One frame of the rules, ms after the last one.
  static void Frame(uint32_t ms = 16) {
    g_FrameTime += ms;
    UpdateStageRules();
  }
  static void Press(int32_t InputState::*key, int device = 0) { g_Input[device].*key = 0x80; }
  static void Place(uint32_t ms = 16) {
    Press(&InputState::UP);
    Frame(ms);
  }
};

TEST_F(RulesTest, AimTurnsTwoDegreesAFrameAndStopsAtTheLimit) {
  Press(&InputState::LEFT);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(g_AimAngle, 190.0f);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(g_AimAngle, 190.0f);
  EXPECT_EQ(g_Input[0].LEFT, 0x80);  // aim keys are not consumed

  Press(&InputState::BUTTON_2);
  Frame();
  EXPECT_EQ(g_AimAngle, 270.0f);
  g_Input[0] = {};
  Press(&InputState::RIGHT);
  Press(&InputState::BUTTON_1);
  Frame();
  EXPECT_FLOAT_EQ(g_AimAngle, 270.1f);
  Press(&InputState::LEFT);  // both held: no turn
  Frame();
  EXPECT_FLOAT_EQ(g_AimAngle, 270.1f);
}

TEST_F(RulesTest, AimKeysOfTwoDevicesAddUp) {
  g_InputDeviceCount = 2;
  Press(&InputState::RIGHT, 0);
  Press(&InputState::RIGHT, 1);
  Frame();
  EXPECT_EQ(g_AimAngle, 274.0f);
}

TEST_F(RulesTest, PlacingFixesTheShotToTheAimAndMovesTheQueue) {
  g_AimAngle = 300.0f;
  Place();
  EXPECT_EQ(g_Input[0].UP, 0);
  EXPECT_EQ(g_PlacedTotal, 1);
  EXPECT_EQ(g_PlacedInRound, 1);
  EXPECT_EQ(g_QueueLength, 5);
  EXPECT_EQ(g_QueueTypes[0], 2);
  EXPECT_EQ(g_QueueBounces[0], 4);
  EXPECT_EQ(g_PlacedTypes[0], 1);
  EXPECT_EQ(g_BarrelCount, 2);
  EXPECT_EQ(g_SavedShotCount, 1);
  EXPECT_EQ(g_SavedShotType[1], 1);
  float a = 300.0f * g_DegToRad;
  EXPECT_EQ(g_Balls[0].dx, 5.0f * std::cos(a));
  EXPECT_EQ(g_Balls[0].dy, 5.0f * std::sin(a));
  EXPECT_EQ(Count(Played(SOUND_SHOT)), 1);
}

TEST_F(RulesTest, Debounces) {
  Place(16);
  Place(9);  // 9 ms after the first: refused
  EXPECT_EQ(g_PlacedTotal, 1);
  Frame(1);  // 10 ms: the held key places now
  EXPECT_EQ(g_PlacedTotal, 2);

  Press(&InputState::DOWN);
  Frame(199);
  EXPECT_EQ(g_PlacedTotal, 2);
  Frame(1);
  EXPECT_EQ(g_PlacedTotal, 1);
  EXPECT_EQ(g_Input[0].DOWN, 0);

  Place(200);
  Place(200);  // the third shot completes the round; this press is consumed by the placing
  EXPECT_EQ(g_PlacedTotal, 3);
  EXPECT_EQ(g_BallsInFlight, 0);
  Place(99);  // a new press 99 ms after the placing: no launch yet
  EXPECT_EQ(g_BallsInFlight, 0);
  Frame(1);
  EXPECT_EQ(g_BallsInFlight, 3);
  EXPECT_EQ(g_PlaceLimit, 6);
  EXPECT_EQ(g_LaunchedTotal, 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(g_Balls[i].active && g_Balls[i].launched);
  EXPECT_FALSE(g_Balls[3].active);

  // In flight: no aim, no placing, no taking back.
  Press(&InputState::LEFT);
  Press(&InputState::DOWN);
  Place(300);
  EXPECT_EQ(g_AimAngle, 270.0f);
  EXPECT_EQ(g_PlacedTotal, 3);
}

TEST_F(RulesTest, RoundSoundOncePerCompletion) {
  for (int i = 0; i < 3; ++i) Place(20);
  Frame();
  EXPECT_EQ(Count(Played(SOUND_ROUND_READY)), 1);
  Press(&InputState::DOWN);
  Frame(200);
  Place(20);
  Frame();
  EXPECT_EQ(Count(Played(SOUND_ROUND_READY)), 2);
  Place(100);  // launch
  for (StageObject& b : g_Balls) b.active = 0;
  g_BallsInFlight = 0;
  for (int i = 0; i < 3; ++i) Place(20);
  Frame();
  EXPECT_EQ(Count(Played(SOUND_ROUND_READY)), 3);
}

TEST_F(RulesTest, TakingBackEveryShotRestoresBothQueueLists) {
  int32_t types[kQueueMax], bounces[kQueueMax];
  std::copy(g_QueueTypes, g_QueueTypes + kQueueMax, types);
  std::copy(g_QueueBounces, g_QueueBounces + kQueueMax, bounces);
  for (int i = 0; i < 3; ++i) Place(20);
  for (int i = 0; i < 3; ++i) {
    Press(&InputState::DOWN);
    Frame(200);
  }
  EXPECT_EQ(g_PlacedInRound, 0);
  EXPECT_EQ(g_PlacedTotal, 0);
  EXPECT_EQ(g_QueueLength, 6);
  EXPECT_EQ(g_BarrelCount, 1);
  EXPECT_EQ(g_SavedShotCount, 0);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g_QueueTypes[i], types[i]) << i;
    EXPECT_EQ(g_QueueBounces[i], bounces[i]) << i;
  }
  EXPECT_EQ(Count(Played(SOUND_SHOT)), 6);
}

TEST_F(RulesTest, ThirtyShotsAtMost) {
  WriteItems(1, 21, 9, {});
  g_StageLoadPending = 1;
  LoadStage();
  g_IntroActive = 0;
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 9; ++i) Place(20);
    Place(100);
    for (StageObject& b : g_Balls) b.active = 0;
    g_BallsInFlight = 0;
  }
  EXPECT_EQ(g_PlacedTotal, 30);
  EXPECT_EQ(g_PlaceLimit, 36);
}

TEST_F(RulesTest, GatesFreezeEverythingButTheClearExplosion) {
  Put(3, 3, BLOCK_SOLID);
  for (uint8_t* gate : {&g_IntroActive, &g_Failed, &g_Paused, &g_Cleared}) {
    *gate = 1;
    Place(20);
    EXPECT_EQ(g_PlacedTotal, 0);
    *gate = 0;
    g_Input[0].UP = 0;
  }
  // The clear ran the explosion: every cell bursts, empty ones too, with its code.
  for (int c = 0; c < kGridCells; ++c) ASSERT_EQ(g_Cells[c].active, 1) << c;
  EXPECT_EQ(g_FxCode[Cell(0, 5)], BLOCK_TARGET);
  EXPECT_EQ(g_FxCode[Cell(3, 3)], BLOCK_SOLID);
  EXPECT_EQ(g_FxCode[Cell(1, 1)], BLOCK_EMPTY);
  EXPECT_EQ(g_Cells[Cell(3, 3)].code, BLOCK_EMPTY);
  EXPECT_EQ(g_ClearBurstDone, 1);
  g_Cells[0].active = 0;
  g_Cleared = 1;
  Frame();
  EXPECT_EQ(g_Cells[0].active, 0);  // exactly once
}

TEST_F(RulesTest, StartOpensThePauseMenuButNotWhileLeaving) {
  g_PausePhase = 3;
  g_PauseSelection = 2;
  g_PauseRingSize = 60.0f;
  g_LeaveStage = 1;
  Press(&InputState::START);
  Frame();
  EXPECT_EQ(g_Paused, 0);
  g_LeaveStage = 0;
  Frame();
  EXPECT_EQ(g_Paused, 1);
  EXPECT_EQ(g_Input[0].START, 0);
  EXPECT_EQ(g_PausePhase, 0);
  EXPECT_EQ(g_PauseSelection, 0);
  EXPECT_EQ(g_PauseRingSize, 0.0f);
}

}  // namespace
