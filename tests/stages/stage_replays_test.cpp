// Each shipped stage is cleared by its key replay, played by the whole game headless from the stage's
// start, also with every aim three fine steps (0.3 degrees) off either way; the clear is saved in the
// progress file, and the clear that completes every stage leads to the ending.
#include <fstream>
#include <string>
#include <tuple>

#include "play/stage_state.h"
#include "shell/frame.h"
#include "stages/shipped_stages.h"
#include "support/frame_no.h"
#include "support/headless_game.h"

namespace {

using namespace stages_test;

std::vector<int> ReadProgress() {
  std::ifstream in("text/menu/clearC.txt");
  std::vector<int> flags;
  int v;
  while (in >> v) flags.push_back(v);
  return flags;
}

void WriteProgress(const std::vector<int>& flags) {
  std::ofstream out("text/menu/clearC.txt", std::ios::trunc);
  for (int f : flags) out << f << ' ';
}

class StageReplay : public GameTest {
 protected:
  // Starts the game on the stage, as --set g_FrameNo=10 --set g_StageNo=N does, with the replay's keys.
  void Play(int stage, int delta, Replay* replay) {
    ASSERT_TRUE(ReadReplay(ReplayFile(stage), replay)) << ReplayFile(stage);
    ASSERT_GT(replay->frames, 0) << "no '# frames' line";
    ASSERT_TRUE(game.Start());
    game.Set("g_FrameNo", std::to_string(SCENE_STAGE));
    game.Set("g_StageNo", std::to_string(stage));
    for (const ReplayKey& k : NudgeAims(replay->keys, delta)) game.KeyAt(k.frame, k.key, k.down);
  }
};

class StageReplayClears : public StageReplay, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(StageReplayClears, AndTheProgressFileMarksIt) {
  auto [stage, delta] = GetParam();
  Replay replay;
  Play(stage, delta, &replay);
  game.RunUntil([&] { return g_ClearFlags[stage - 1] == 1; }, replay.frames);
  ASSERT_EQ(g_ClearFlags[stage - 1], 1) << "not cleared within " << replay.frames << " frames";
  std::vector<int> flags = ReadProgress();
  ASSERT_EQ(flags.size(), static_cast<size_t>(STAGES));
  for (int s = 1; s <= STAGES; ++s) EXPECT_EQ(flags[s - 1], s == stage ? 1 : 0) << "stage " << s;
}

INSTANTIATE_TEST_SUITE_P(Stages, StageReplayClears,
                         ::testing::Combine(::testing::Range(1, kShippedStages + 1), ::testing::Values(0, -3, 3)),
                         [](const auto& info) {
                           int delta = std::get<1>(info.param);
                           return "Stage" + std::to_string(std::get<0>(info.param)) +
                                  (delta == 0  ? std::string("")
                                   : delta < 0 ? "_FineLess3"
                                               : "_FineMore3");
                         });

TEST_F(StageReplay, ClearingTheLastUnclearedStageLeadsToTheEnding) {
  constexpr int kLast = kShippedStages;
  std::vector<int> flags(STAGES, 1);
  flags[kLast - 1] = 0;
  WriteProgress(flags);
  Replay replay;
  Play(kLast, 0, &replay);
  game.RunUntil([] { return g_FrameNo == SCENE_ENDING || g_FrameNo == SCENE_ENDING_FRAMES; }, replay.frames + 600);
  EXPECT_TRUE(g_FrameNo == SCENE_ENDING || g_FrameNo == SCENE_ENDING_FRAMES) << "scene " << int(g_FrameNo);
  EXPECT_EQ(ReadProgress(), std::vector<int>(STAGES, 1));
}

}  // namespace
