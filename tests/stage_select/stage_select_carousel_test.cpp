// The carousel's selection and its two gates on the clock: 400 ms between row moves, 300 ms from the last
// move or slide to a START.
#include "stage_select/stage_select_fixture.h"

namespace {

struct SelectionCase {
  int32_t InputState::*key;
  int32_t from, to;
  const char* sound;
};

class StageSelectSelectionTest : public StageSelectTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(StageSelectSelectionTest, KeyMovesTheSelection) {
  const SelectionCase& c = GetParam();
  g_SelectStage = c.from;
  g_FrameTime = 10000;
  g_Input[0].*c.key = 0x80;
  UpdateStageSelectRows();
  EXPECT_EQ(g_SelectStage, c.to);
  EXPECT_EQ(fake::g_Sounds, std::vector<std::string>{c.sound});
}

INSTANTIATE_TEST_SUITE_P(Keys, StageSelectSelectionTest,
                         ::testing::Values(SelectionCase{&InputState::UP, 25, 5, "effect 9"},
                                           SelectionCase{&InputState::UP, 20, 30, "effect 9"},
                                           SelectionCase{&InputState::DOWN, 5, 25, "effect 9"},
                                           SelectionCase{&InputState::DOWN, 15, 5, "effect 9"},
                                           SelectionCase{&InputState::RIGHT, 10, 1, "effect 10"},
                                           SelectionCase{&InputState::RIGHT, 14, 15, "effect 10"},
                                           SelectionCase{&InputState::LEFT, 21, 30, "effect 10"},
                                           SelectionCase{&InputState::LEFT, 14, 13, "effect 10"}));

TEST_F(StageSelectTest, RowMoveWaitsMoreThan400ms) {
  g_FrameTime = 0;  // stale: the background reads the clock afresh
  g_Input[0].UP = 0x80;
  RunFrameAt(20000);
  EXPECT_EQ(g_SelectStage, 11);
  RunFrameAt(20400);
  EXPECT_EQ(g_SelectStage, 11);
  RunFrameAt(20401);
  EXPECT_EQ(g_SelectStage, 21);
  EXPECT_EQ(Count("effect 9"), 2);
}

TEST_F(StageSelectTest, StartWaitsMoreThan300msAfterASlide) {
  g_Input[0].RIGHT = 0x80;
  RunFrameAt(20000);
  g_Input[0].RIGHT = 0;
  ASSERT_EQ(g_SelectStage, 2);
  g_Input[0].START = 0x80;
  RunFrameAt(20300);
  EXPECT_EQ(g_SelectLeaving, 0);
  EXPECT_EQ(g_Input[0].START, 0x80) << "a refused START stays held";
  RunFrameAt(20301);
  EXPECT_EQ(g_SelectLeaving, 1);
  EXPECT_EQ(g_Input[0].START, 0);
  EXPECT_EQ(Count("effect 11"), 1);
}

TEST_F(StageSelectTest, RowMoveBringsTheRowsBackToRest) {
  g_Input[0].DOWN = 0x80;
  RunFrameAt(20000);
  g_Input[0].DOWN = 0;
  EXPECT_EQ(g_SelectRowsMoving, 1);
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
