// The carousel's selection and its two gates on the clock: 400 ms between row moves, 300 ms from the last
// move or slide to a START.
#include "stage_select/stage_select_fixture.h"

namespace {

// The key is a pointer to member, so one test body can press whichever key the case names.
struct SelectionCase {
  int32_t InputState::*key;
  int32_t from, to;
  int sound;  // the slot played
};

class StageSelectSelectionTest : public StageSelectTest, public ::testing::WithParamInterface<SelectionCase> {};

// Calls the row update directly and not through a whole frame, so the test sets g_FrameTime
// itself. 10000 is far past the last move time of 0 from SetUp, which leaves the 400 ms gate open.
TEST_P(StageSelectSelectionTest, KeyMovesTheSelection) {
  const SelectionCase& c = GetParam();
  g_SelectStage = c.from;
  g_FrameTime = 10000;
  g_Input[0].*c.key = 0x80;
  UpdateStageSelectRows();
  EXPECT_EQ(g_SelectStage, c.to);
  EXPECT_EQ(fake::Sounds(), std::vector<std::string>{Played(c.sound)});
}

// The stages lie in three rows of ten. UP adds 10 and DOWN takes 10 away, wrapping at 30: 25 + 10
// = 35 gives 5, and 5 - 10 = -5 gives 25. RIGHT and LEFT wrap inside the row, so 10 goes to 1 and
// 21 to 30.
INSTANTIATE_TEST_SUITE_P(Keys, StageSelectSelectionTest,
                         ::testing::Values(SelectionCase{&InputState::UP, 25, 5, SOUND_TURN},
                                           SelectionCase{&InputState::UP, 20, 30, SOUND_TURN},
                                           SelectionCase{&InputState::DOWN, 5, 25, SOUND_TURN},
                                           SelectionCase{&InputState::DOWN, 15, 5, SOUND_TURN},
                                           SelectionCase{&InputState::RIGHT, 10, 1, SOUND_FLIP},
                                           SelectionCase{&InputState::RIGHT, 14, 15, SOUND_FLIP},
                                           SelectionCase{&InputState::LEFT, 21, 30, SOUND_FLIP},
                                           SelectionCase{&InputState::LEFT, 14, 13, SOUND_FLIP}));

// UP stays held throughout, so the clock alone decides: 400 ms after the move at 20000 is still
// refused, 401 ms is accepted.
TEST_F(StageSelectTest, RowMoveWaitsMoreThan400ms) {
  g_FrameTime = 0;  // stale: the background reads the clock afresh
  g_Input[0].UP = 0x80;
  RunFrameAt(20000);
  EXPECT_EQ(g_SelectStage, 11);
  RunFrameAt(20400);
  EXPECT_EQ(g_SelectStage, 11);
  RunFrameAt(20401);
  EXPECT_EQ(g_SelectStage, 21);
  EXPECT_EQ(Count(Played(SOUND_TURN)), 2);
}

TEST_F(StageSelectTest, StartWaitsMoreThan300msAfterASlide) {
  g_Input[0].RIGHT = 0x80;
  RunFrameAt(20000);
  // Let go so that the slide at 20000 stays the last one and the 300 ms count from there.
  g_Input[0].RIGHT = 0;
  ASSERT_EQ(g_SelectStage, 2);
  g_Input[0].START = 0x80;
  RunFrameAt(20300);
  EXPECT_EQ(g_SelectLeaving, 0);
  EXPECT_EQ(g_Input[0].START, 0x80) << "a refused START stays held";
  RunFrameAt(20301);
  EXPECT_EQ(g_SelectLeaving, 1);
  EXPECT_EQ(g_Input[0].START, 0);
  EXPECT_EQ(Count(Played(SOUND_DECIDE)), 1);
}

TEST_F(StageSelectTest, RowMoveBringsTheRowsBackToRest) {
  g_Input[0].DOWN = 0x80;
  RunFrameAt(20000);
  g_Input[0].DOWN = 0;
  EXPECT_EQ(g_SelectRowsMoving, 1);
  // The frame of the key press counts too: with these 22 it makes 23 frames of movement, and the
  // next one ends it.
  RunFrames(22);
  EXPECT_EQ(g_SelectRowsMoving, 1) << "hidden cursor for 23 frames";
  RunFrames(1);
  EXPECT_EQ(g_SelectRowsMoving, 0);
  EXPECT_EQ(g_SelectRowMoveCount, 0);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(g_SelectRowHalfHeight[r], 100.0f);
  EXPECT_EQ(g_SelectRowY[0], 720.0f);
  EXPECT_EQ(g_SelectRowY[1], -240.0f);
  EXPECT_EQ(g_SelectRowY[2], 240.0f) << "the block of stage 21 rests on screen";
}

}  // namespace
