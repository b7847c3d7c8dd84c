// The clear save and the stage advance, the miss doors' reload, the intro doors' timing and the shake,
// on a controlled clock.
#include "play/door_state.h"
#include "play/progress_file.h"
#include "play_fixture.h"
#include "shell/option_values.h"

namespace {

using namespace play_test;

int g_Writes = 0;
const FileBackend kCountingFiles = {[](const char* path, const void* data, size_t size) {
  ++g_Writes;
  return WriteFileAtomicPosix(path, data, size);
}};

class OverlayTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    InstallFileBackend(&kCountingFiles);
    g_Writes = 0;
    g_OptionValue[OPTION_SKIP_CLEARED] = kOptionSkipClearedOff;
    for (int32_t& f : g_ClearFlags) f = 0;
    g_StageLoadPending = 0;
    g_QueueLength = 3;
    g_PlacedTotal = g_LaunchedTotal = 0;
    g_BallsInFlight = 0;
    g_ClearSaved = 0;
    g_FailReloadDone = 0;
    g_FailCheckTime = g_FrameTime;
    g_TargetSeenTime = g_FrameTime;
    g_DoorSoundPlayed = 0;
    g_ShakeTrigger = 0;
    g_ShakeFrames = 20;
  }
  void TearDown() override {
    InstallFileBackend(nullptr);
    PlayTest::TearDown();
  }
  // Frames of the overlays and the shake, ms apart.
  static void Frames(int n, uint32_t ms = 10) {
    for (int i = 0; i < n; ++i) {
      g_FrameTime += ms;
      UpdateStageOverlays();
      UpdateScreenShake();
    }
  }
  // The stage number's three draws (ones, tens, label) on the first frame of stage n's intro doors.
  static std::vector<DrawRecord> StageNumberDraws(int n) {
    g_Draws.clear();
    g_StageNo = n;
    g_IntroActive = 1;
    g_StageStartTime = g_FrameTime;
    Put(0, 0, BLOCK_TARGET);
    Frames(1);
    return DrawsOf(28);
  }
  // The last target of stage n has just gone.
  static void ClearStage(int n) {
    g_StageNo = n;
    EmptyField();
    g_ClearSaved = 0;
    g_TargetSeenTime = g_FrameTime;
  }
};

TEST_F(OverlayTest, SavesOnceWhenTheMarkAndSpaceOnTwoDevicesMeetInOneFrame) {
  ClearStage(4);
  g_InputDeviceCount = 2;
  Frames(249);
  EXPECT_EQ(g_Writes, 0);
  g_Input[0].SPACE = g_Input[1].SPACE = 0x80;
  Frames(2);
  EXPECT_EQ(g_Writes, 1);
  EXPECT_EQ(g_StageNo, 5);
  EXPECT_EQ(g_ClearFlags[3], 1);
  EXPECT_EQ(g_Cleared, 0);  // SPACE ran the leave step in the same frame
  EXPECT_EQ(g_StageLoadPending, 1);
}

TEST_F(OverlayTest, AdvanceWrapsAndSkipsClearedStages) {
  struct Case {
    int stage;
    int option;
    std::vector<int> cleared;  // stages cleared before
    int next;
  } cases[] = {
      {30, kOptionSkipClearedOff, {}, 1},         {30, kOptionSkipClearedOn, {1, 2, 3}, 4},
      {28, kOptionSkipClearedOn, {29, 30, 1}, 2}, {5, kOptionSkipClearedOff, {6, 7}, 6},
      {5, kOptionSkipClearedOn, {6, 7}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " option " << c.option);
    for (int32_t& f : g_ClearFlags) f = 0;
    for (int s : c.cleared) g_ClearFlags[s - 1] = 7;  // any non-zero entry counts as cleared
    g_OptionValue[OPTION_SKIP_CLEARED] = c.option;
    ClearStage(c.stage);
    Frames(251);
    EXPECT_EQ(g_StageNo, c.next);
    EXPECT_EQ(g_AllCleared, 0);
    EXPECT_EQ(g_LeaveStage, 0);
  }
}

TEST_F(OverlayTest, FinalClearLeavesForTheEndingWithoutSearching) {
  for (int32_t& f : g_ClearFlags) f = 1;
  g_ClearFlags[11] = 0;
  g_OptionValue[OPTION_SKIP_CLEARED] = kOptionSkipClearedOn;
  ClearStage(12);
  Frames(251);
  EXPECT_EQ(g_AllCleared, 1);
  EXPECT_EQ(g_LeaveStage, 1);
  EXPECT_EQ(g_LeaveDestination, LeaveChoice::Ending);
  EXPECT_EQ(g_StageNo, 13);
  std::string all;
  for (int i = 0; i < 30; ++i) all += " 1";
  EXPECT_EQ(ReadText(kProgressFileName), all);
}

TEST_F(OverlayTest, ClearDoorsCloseWithAShakeAndTheNextStageEndsThem) {
  ClearStage(3);
  g_ClearDoorY = -240.0f;
  Frames(10);  // the doors wait 100 ms after the last target
  EXPECT_EQ(g_ClearDoorY, -240.0f);
  Frames(1);
  EXPECT_EQ(g_ClearDoorY, -220.0f);
  Frames(22);
  EXPECT_EQ(g_ClearDoorY, 220.0f);
  EXPECT_EQ(Count(Played(SOUND_SIGN_SHAKE)), 0);
  Frames(1);  // drawn at 220: the shake and its sound start
  EXPECT_EQ(Count(Played(SOUND_SIGN_SHAKE)), 1);
  EXPECT_EQ(g_ClearDoorY, 240.0f);
  Frames(250);
  EXPECT_EQ(g_StageNo, 4);
  Put(0, 0, BLOCK_TARGET);  // the next stage is loaded
  Frames(1);
  EXPECT_EQ(g_Cleared, 0);
  EXPECT_EQ(g_ClearDoorY, -240.0f);
  EXPECT_EQ(Count(Played(SOUND_SIGN_SHAKE)), 1);
}

TEST_F(OverlayTest, NextStageThatCannotBePlayedStillEndsTheClearDoors) {
  ClearStage(3);
  g_ClearDoorY = -240.0f;
  Frames(300);
  ASSERT_EQ(g_ClearDoorY, 240.0f);
  g_StageUnplayable = 1;  // the next stage loaded, without a target
  Frames(1);
  EXPECT_EQ(g_Cleared, 0);
  EXPECT_EQ(g_ClearDoorY, -240.0f);
  g_StageUnplayable = 0;  // a later clear closes its doors from the top again, with a shake
  ClearStage(5);
  Frames(11);
  EXPECT_EQ(g_ClearDoorY, -220.0f);
}

TEST_F(OverlayTest, MissDoorsReloadTheSameStageAtTwoSecondsAndVanishAtThree) {
  Put(0, 0, BLOCK_TARGET);
  g_StageNo = 7;
  g_QueueLength = 0;
  g_MissDoorY = -240.0f;
  Frames(1);
  ASSERT_EQ(g_Failed, 1);
  uint32_t start = g_FailCheckTime;
  Frames(1);
  EXPECT_EQ(g_MissDoorY, -200.0f);  // no delay before the doors move
  Frames(198);
  EXPECT_EQ(g_StageLoadPending, 0);
  EXPECT_EQ(g_FrameTime - start, 2000u);
  Frames(1);
  EXPECT_EQ(g_StageLoadPending, 1);
  EXPECT_EQ(g_StageNo, 7);
  g_StageLoadPending = 0;
  g_QueueLength = 3;  // the reloaded stage's queue: the doors stay until 3000 ms
  Frames(99);
  EXPECT_EQ(g_Failed, 1);
  EXPECT_EQ(g_StageLoadPending, 0);
  Frames(1);
  EXPECT_EQ(g_Failed, 0);
  EXPECT_EQ(g_MissDoorY, -240.0f);
  EXPECT_EQ(g_FailReloadDone, 0);
  Frames(300);
  EXPECT_EQ(g_Failed, 0);
}

TEST_F(OverlayTest, SpaceReloadsAndEndsTheMissAtOnce) {
  Put(0, 0, BLOCK_TARGET);
  g_QueueLength = 0;
  Frames(5);
  g_Input[0].SPACE = 0x80;
  Frames(1);
  EXPECT_EQ(g_StageLoadPending, 1);
  EXPECT_EQ(g_Failed, 0);
  EXPECT_EQ(g_MissDoorY, -240.0f);
}

TEST_F(OverlayTest, AQueueRunBelowZeroCountsAsUsedUp) {
  Put(0, 0, BLOCK_TARGET);
  g_QueueLength = -1;  // a last round placed beyond the queue
  g_PlacedTotal = g_LaunchedTotal = 6;
  Frames(1);
  EXPECT_EQ(g_Failed, 1);
}

TEST_F(OverlayTest, IntroDoorsCloseShowTheNumberOpenWithOneSoundAndEnd) {
  Put(0, 0, BLOCK_TARGET);
  g_StageNo = 12;
  g_IntroDoorX = -320.0f;
  g_FirstIntro = 0;
  g_IntroActive = 1;
  g_StageStartTime = g_FrameTime;
  Frames(31);
  EXPECT_EQ(g_IntroDoorX, 300.0f);
  EXPECT_EQ(g_ShakeTrigger, 0);
  g_Draws.clear();
  Frames(1);  // drawn at 300: the shake starts
  EXPECT_EQ(g_IntroDoorX, 320.0f);
  EXPECT_EQ(Count(Played(SOUND_SIGN_SHAKE)), 1);
  // The stage number: tens digit 1 (cell 0), ones 2 (cell 1), label cell 3.
  std::vector<DrawRecord> numbers = DrawsOf(28);
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_FLOAT_EQ(numbers[0].quad[0].u, 0.1f);
  EXPECT_FLOAT_EQ(numbers[1].quad[0].u, 0.0f);
  EXPECT_FLOAT_EQ(numbers[2].quad[0].u, 0.6f);

  Frames(243);  // 2750 ms: still closed
  EXPECT_EQ(g_IntroDoorX, 320.0f);
  EXPECT_EQ(Count(Played(SOUND_DOORS_OPEN)), 0);
  Frames(1);
  EXPECT_EQ(g_IntroDoorX, 307.0f);
  Frames(74);
  EXPECT_EQ(Count(Played(SOUND_DOORS_OPEN)), 1);
  EXPECT_EQ(g_IntroActive, 1);
  Frames(1);
  EXPECT_EQ(g_IntroActive, 0);
  EXPECT_EQ(g_DoorSoundPlayed, 0);
  EXPECT_EQ(Count(Played(SOUND_DOORS_OPEN)), 1);
}

TEST_F(OverlayTest, FirstIntroOfAVisitClosesSilently) {
  Put(0, 0, BLOCK_TARGET);
  g_IntroDoorX = -320.0f;
  g_FirstIntro = 1;
  g_IntroActive = 1;
  g_StageStartTime = g_FrameTime;
  Frames(40);
  EXPECT_EQ(Count(Played(SOUND_SIGN_SHAKE)), 0);
  EXPECT_EQ(g_FirstIntro, 0);
}

TEST_F(OverlayTest, StageNumberCellsOnTheDoors) {
  struct Case {
    int stage;
    float tensU, onesU, labelU;
  } cases[] = {{2, -0.1f, 0.1f, 0.2f}, {5, -0.1f, 0.4f, 0.6f}, {30, 0.2f, -0.1f, 0.6f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stage);
    std::vector<DrawRecord> numbers = StageNumberDraws(c.stage);
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_FLOAT_EQ(numbers[0].quad[0].u, c.onesU);
    EXPECT_FLOAT_EQ(numbers[1].quad[0].u, c.tensU);
    EXPECT_FLOAT_EQ(numbers[2].quad[0].u, c.labelU);
  }
}

// The label after the number reads as an English ordinal: by the last digit, 11 to 13 all "th".
TEST_F(OverlayTest, StageNumberLabelIsTheEnglishOrdinal) {
  constexpr float kSt = 0.0f, kNd = 0.2f, kRd = 0.4f, kTh = 0.6f;  // the label cells, left to right
  const float expected[31] = {0,   kSt, kNd, kRd, kTh, kTh, kTh, kTh, kTh, kTh, kTh, kTh, kTh, kTh, kTh, kTh,
                              kTh, kTh, kTh, kTh, kTh, kSt, kNd, kRd, kTh, kTh, kTh, kTh, kTh, kTh, kTh};
  for (int stage = 1; stage <= kStageCount; ++stage) {
    SCOPED_TRACE(stage);
    std::vector<DrawRecord> numbers = StageNumberDraws(stage);
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_FLOAT_EQ(numbers[2].quad[0].u, expected[stage]);
    EXPECT_FLOAT_EQ(numbers[2].quad[1].u, expected[stage] + 0.2f);
  }
}

TEST_F(OverlayTest, ShakeRunsTwentyFramesAndEndsStill) {
  g_ShakeTrigger = 1;
  std::srand(3);
  for (int i = 0; i < 19; ++i) {
    UpdateScreenShake();
    ASSERT_LT(g_ShakeX, 20.0f - i);
    ASSERT_GE(g_ShakeY, 0.0f);
  }
  EXPECT_EQ(g_ShakeTrigger, 1);
  UpdateScreenShake();
  EXPECT_EQ(g_ShakeTrigger, 0);
  EXPECT_EQ(g_ShakeX, 0.0f);
  EXPECT_EQ(g_ShakeY, 0.0f);
  EXPECT_EQ(g_ShakeFrames, 20);
  EXPECT_EQ(Count(Played(SOUND_SIGN_SHAKE)), 1);
}

}  // namespace
