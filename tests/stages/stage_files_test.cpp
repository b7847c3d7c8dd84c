// Every shipped stage and item file: in the format the loader reads, within what the field, the display
// and the rules lay out, and accepted by the loader as a playable stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "stages/shipped_stages.h"

namespace {

using namespace stages_test;

// Every token of the file as an integer; a token that is not one fails the test.
std::vector<int> ReadNumbers(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::vector<int> out;
  std::string token;
  while (in >> token) {
    size_t used = 0;
    int v = 0;
    try {
      v = std::stoi(token, &used);
    } catch (...) {
      used = 0;
    }
    EXPECT_EQ(used, token.size()) << path << ": not a number: " << token;
    out.push_back(v);
  }
  return out;
}

constexpr int kVisibleRows = 11;  // rows 0..10 lie wholly on screen; balls are lost just below row 11
constexpr int kLauncherCell = 10 * kGridColumns + 5;

class ShippedStage : public ::testing::TestWithParam<int> {};

TEST_P(ShippedStage, FieldHasTargetsAndKeepsTheLauncherAndHiddenRowsClear) {
  std::vector<int> cells = ReadNumbers(StageFile(GetParam()));
  ASSERT_EQ(cells.size(), static_cast<size_t>(kGridCells));
  for (int c = 0; c < kGridCells; ++c) {
    EXPECT_GE(cells[c], 0) << "cell " << c;
    EXPECT_LT(cells[c], BLOCK_CODE_COUNT) << "cell " << c;
    if (c >= kVisibleRows * kGridColumns || c == kLauncherCell) {
      EXPECT_EQ(cells[c], BLOCK_EMPTY) << "cell " << c;
    }
  }
  EXPECT_GE(std::count(cells.begin(), cells.end(), static_cast<int>(BLOCK_TARGET)), 1);
}

TEST_P(ShippedStage, QueueFitsTheRoundsAndTheDisplay) {
  std::vector<int> items = ReadNumbers(ItemFile(GetParam()));
  ASSERT_EQ(items.size(), 2u + 2u * kItemPairs);
  int length = items[0], perLaunch = items[1];
  EXPECT_GE(length, 1);
  EXPECT_LE(length, kQueueMax);
  EXPECT_GE(perLaunch, 1);
  EXPECT_LE(perLaunch, 6);
  EXPECT_EQ(length % perLaunch, 0) << "the last round would place balls beyond the queue";
  for (int k = 0; k < kItemPairs; ++k) {
    EXPECT_GE(items[2 + 2 * k], 0) << "pair " << k + 1;
    EXPECT_LT(items[2 + 2 * k], kBallTypeCount) << "pair " << k + 1;
    EXPECT_GE(items[3 + 2 * k], 1) << "pair " << k + 1;
    EXPECT_LE(items[3 + 2 * k], 10) << "pair " << k + 1;
  }
}

TEST_P(ShippedStage, LoaderTakesEveryValueAsWritten) {
  int stage = GetParam();
  std::vector<int> cells = ReadNumbers(StageFile(stage));
  std::vector<int> items = ReadNumbers(ItemFile(stage));
  ASSERT_EQ(cells.size(), static_cast<size_t>(kGridCells));
  ASSERT_EQ(items.size(), 2u + 2u * kItemPairs);
  ASSERT_TRUE(LoadStageFiles(StageFile(stage).c_str(), ItemFile(stage).c_str(), 30.0f));
  for (int c = 0; c < kGridCells; ++c) ASSERT_EQ(g_Cells[c].code, cells[c]) << "cell " << c;
  EXPECT_EQ(g_QueueLength, items[0]);
  EXPECT_EQ(g_BallsPerLaunch, items[1]);
  for (int b = 0; b < items[0]; ++b) {
    EXPECT_EQ(g_Balls[b].code, items[2 + 2 * b]) << "ball " << b;
    EXPECT_EQ(g_Balls[b].bounces, items[3 + 2 * b]) << "ball " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStage, ::testing::Range(1, kShippedStages + 1),
                         [](const auto& info) { return "Stage" + std::to_string(info.param); });

}  // namespace
