// The pause menu: its opening, the items, and the inputs that must do nothing.
#include "play/pause_state.h"
#include "play_fixture.h"

namespace {

using namespace play_test;

// Each test writes g_Input directly and steps the menu by calling UpdatePauseMenu itself. No input
// is polled in between, so a key stays at 0x80 until the test or the menu clears it.
class PauseTest : public PlayTest {
 protected:
  void SetUp() override {
    // Must run first: it sets g_Paused to 0 and g_FrameTime to 100000, which the lines below
    // override or copy.
    PlayTest::SetUp();
    g_Paused = 1;
    g_PauseSelection = 0;
    g_PausePhase = 0;
    g_PauseRingSize = g_PauseRingAngle = g_PauseItemSpacing = 0.0f;
    for (int32_t& a : g_PauseItemAlpha) a = 0;
    g_PauseCursorCount = 0.0f;
    g_PauseFlashActive = 0;
    g_PauseFlashSize = 0.0f;
    g_PauseStepTime = g_FrameTime;
    // Nonzero counters from here on, so that the zeros the retry test expects can only come from
    // the menu.
    g_QueueLength = 4;
    g_PlacedTotal = g_LaunchedTotal = 3;
    g_BallsInFlight = 2;
    g_SavedShotCount = 1;
    g_SceneFrame = 40;
  }
  // The default of 21 ms is just past the 20 ms step gate, so each call makes one step.
  static void Frames(int n, uint32_t ms = 21) {
    for (int i = 0; i < n; ++i) {
      g_FrameTime += ms;
      UpdatePauseMenu();
    }
  }
  // Dropping the records leaves only sounds made after the opening. A failed assert returns from
  // this helper alone, and the calling test runs on.
  static void Settle() {
    Frames(80);
    ASSERT_EQ(g_PausePhase, 3);
    g_Records.clear();
  }
};

TEST_F(PauseTest, OpensInTwelveAndFiveStepsThenFadesTheCaptionsIn) {
  Frames(11);
  EXPECT_EQ(g_PausePhase, 0);
  EXPECT_EQ(g_PauseRingSize, 60.0f);
  Frames(1);
  EXPECT_EQ(g_PausePhase, 1);
  EXPECT_EQ(g_PauseRingAngle, 45.0f);
  Frames(4);
  EXPECT_EQ(g_PausePhase, 1);
  Frames(1);
  EXPECT_EQ(g_PausePhase, 2);
  EXPECT_EQ(g_PauseItemSpacing, 43.0f);
  // Minus three times the spacing of 43.
  EXPECT_EQ(g_PauseHighlightOffset, -129.0f);
  Frames(4, 5);  // no step within 20 ms
  EXPECT_EQ(g_PauseItemAlpha[0], 0);
}

TEST_F(PauseTest, InputsThatMustDoNothing) {
  g_Input[0].START = 0x80;
  // Twelve steps end phase 0 and three of the next five follow, so the menu is still in phase 1.
  Frames(15);  // before phase 2 no input is taken
  EXPECT_EQ(g_Paused, 1);
  EXPECT_EQ(g_Input[0].START, 0x80);
  g_Input[0].START = 0;
  Settle();

  g_Input[0].UP = 0x80;  // up on resume
  Frames(3);
  EXPECT_EQ(g_PauseSelection, 0);
  EXPECT_EQ(g_PauseCursorCount, 0.0f);
  g_Input[0].UP = 0;
  g_PauseSelection = 3;
  g_Input[0].DOWN = 0x80;  // down on menu
  Frames(3);
  EXPECT_EQ(g_PauseSelection, 3);
  EXPECT_TRUE(Sounds().empty());
  g_Input[0].DOWN = 0;

  g_Input[0].UP = 0x80;
  Frames(1);
  EXPECT_EQ(g_PauseSelection, 2);
  g_Input[0].UP = 0;
  g_Input[0].START = 0x80;  // while the highlight moves: ignored and kept
  Frames(5);
  EXPECT_EQ(g_LeaveStage, 0);
  EXPECT_EQ(g_Input[0].START, 0x80);
  // With the 1 and 5 frames before, this makes 21 calls, one more than the 20 frames a motion
  // lasts.
  Frames(15);  // the motion ends: the held START confirms stage select
  EXPECT_EQ(g_LeaveStage, 1);
  EXPECT_EQ(g_LeaveDestination, LeaveChoice::StageSelect);
  EXPECT_EQ(g_Input[0].START, 0);

  g_Records.clear();
  g_Input[0].UP = 0x80;  // leaving: no more cursor moves
  Frames(3);
  EXPECT_EQ(g_PauseSelection, 2);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(PauseTest, HighlightMovesOneItemInTwentyFrames) {
  Settle();
  float start = g_PauseHighlightOffset;
  g_Input[0].DOWN = 0x80;
  Frames(1);
  g_Input[0].DOWN = 0;
  EXPECT_EQ(Sounds(), std::vector<std::string>{Played(SOUND_BLOCK_BREAK)});
  // The frame that took DOWN counts as the first of the twenty.
  Frames(19);
  EXPECT_EQ(g_PauseCursorCount, 0.0f);
  EXPECT_NEAR(g_PauseHighlightOffset - start, 86.38f, 0.01f);
}

TEST_F(PauseTest, ResumeClosesAtOnceWithoutAFlash) {
  Settle();
  g_Input[0].START = 0x80;
  Frames(1);
  EXPECT_EQ(g_Paused, 0);
  EXPECT_EQ(g_PauseFlashActive, 0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{Played(SOUND_PAUSE_CONFIRM)});
  for (int32_t a : g_PauseItemAlpha) EXPECT_EQ(a, 0);
}

TEST_F(PauseTest, RetryEmptiesTheShotCountersAndRestartsTheMusic) {
  Settle();
  g_PauseSelection = 1;
  g_Input[0].START = 0x80;
  Frames(1);
  EXPECT_EQ(g_Paused, 1);
  EXPECT_EQ(g_QueueLength, 0);
  EXPECT_EQ(g_BallsInFlight, 0);
  EXPECT_EQ(g_PlacedTotal, 0);
  EXPECT_EQ(g_LaunchedTotal, 0);
  EXPECT_EQ(g_SavedShotCount, 0);
  EXPECT_EQ(g_SceneFrame, 0);
  EXPECT_EQ(g_LeaveStage, 0);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{Played(SOUND_PAUSE_CONFIRM), StoppedAll()}));
  // Starts at 1 for the confirming frame above; the bound of 100 ends the loop if the flash never
  // stops.
  int flashFrames = 1;
  while (g_PauseFlashActive && flashFrames < 100) {
    Frames(1);
    ++flashFrames;
  }
  EXPECT_EQ(flashFrames, 40);
}

TEST_F(PauseTest, MenuItemLeavesForTheMenu) {
  Settle();
  g_PauseSelection = 3;
  g_Input[0].START = 0x80;
  // One frame is enough, since setting the selection directly starts no highlight motion that
  // would hold START back.
  Frames(1);
  EXPECT_EQ(g_LeaveStage, 1);
  EXPECT_EQ(g_LeaveDestination, LeaveChoice::Menu);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{Played(SOUND_PAUSE_CONFIRM), StoppedAll()}));
}

}  // namespace
