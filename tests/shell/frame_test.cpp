// The frame routine: the scene switch, the frame-rate title and the present.
#include "shell/frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/main_window.h"
#include "support/frame_no.h"
#include "support/headless_game.h"

namespace {

const std::string kBadScene = "g_FrameNoの値が例外です。\n";

int Count(const std::vector<std::string>& lines, const std::string& line) {
  int n = 0;
  for (const std::string& l : lines) n += l == line;
  return n;
}

class FrameTest : public GameTest {};

class UnknownSceneTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnknownSceneTest, WritesTheDebuggerMessageEveryFrameAndStillPresents) {
  ASSERT_TRUE(game.Start());
  g_FrameNo = static_cast<uint8_t>(GetParam());
  game.RecordDraws();
  ASSERT_EQ(game.RunFrames(3), 3);
  EXPECT_EQ(Count(game.DebugLines(), kBadScene), 3);
  EXPECT_EQ(g_FrameNo, GetParam());
  EXPECT_TRUE(game.Draws().empty());
  EXPECT_EQ(g_PresentCount, 3);
  EXPECT_EQ(HeadlessPresentCount(), 3);
}

// Codes between one scene's and the next's, and the first two past the last scene.
INSTANTIATE_TEST_SUITE_P(Codes, UnknownSceneTest,
                         ::testing::Values(SCENE_TITLE_FRAMES + 1, SCENE_STAGE - 1, SCENE_STAGE_FRAMES + 1,
                                           SCENE_LOGO - 1, SceneCount() * SCENE_CODE_STEP,
                                           SceneCount() * SCENE_CODE_STEP + 1, 255));

TEST_F(FrameTest, EvenCodeRunsTheSceneStartThenItsFirstFrame) {
  ASSERT_TRUE(game.Start());
  ASSERT_EQ(g_FrameNo, SCENE_LOGO);  // the logo scene comes first
  game.RecordDraws();
  game.RunFrames(1);
  EXPECT_EQ(g_FrameNo, SCENE_LOGO_FRAMES);
  EXPECT_EQ(Count(game.DebugLines(), kBadScene), 0);
  // The start loaded its pictures, then the frame routine drew in the same frame.
  std::vector<GameRecord> loads = game.Records(RecordKind::Texture);
  ASSERT_FALSE(loads.empty());
  EXPECT_EQ(loads.front().frame, 0);
  EXPECT_FALSE(game.Draws().empty());
}

TEST_F(FrameTest, SuspendedPresentRunsTheFrameWithoutPresenting) {
  ASSERT_TRUE(game.Start());
  g_FrameNo = kNoScene;
  g_PresentSuspended = 1;
  game.RunFrames(3);
  EXPECT_EQ(Count(game.DebugLines(), kBadScene), 3);
  EXPECT_EQ(g_PresentCount, 0);
  EXPECT_EQ(HeadlessPresentCount(), 0);
  g_PresentSuspended = 0;
  game.RunFrames(1);
  EXPECT_EQ(g_PresentCount, 1);
}

TEST_F(FrameTest, FailedPresentResetsTheDeviceAndSaysSoEveryTime) {
  ASSERT_TRUE(game.Start());
  g_FrameNo = kNoScene;
  HeadlessFailPresents(2);
  game.RunFrames(4);
  EXPECT_EQ(Count(game.DebugLines(), "フリップ　OK\n"), 2);
  EXPECT_EQ(g_PresentCount, 4);
  for (const GameRecord& e : game.Records(RecordKind::Debug))
    if (ToSjis(e.text) == "フリップ　OK\n") {
      EXPECT_LT(e.frame, 2);
    }
}

// The title of a windowed game: the first frame, then once at least 1000 ms have passed, whatever the
// clock reads at start (wrapping included).
class FrameRateTitleTest : public GameTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(FrameRateTitleTest, FirstWindowedFrameThenAboutOnceASecond) {
  game.Options().startTimeMs = GetParam();
  ASSERT_TRUE(game.Start());
  g_FrameNo = kNoScene;
  game.RunFrames(250);
  std::vector<GameRecord> titles = game.Records(RecordKind::Title);
  ASSERT_EQ(titles.size(), 3u);
  // 10 ms per frame: frame 100 is the first at least 1000 ms after frame 0.
  EXPECT_EQ(titles[0].frame, 0);
  EXPECT_STREQ(titles[0].text, "Pellox _ 001FPS");
  EXPECT_EQ(titles[1].frame, 100);
  EXPECT_STREQ(titles[1].text, "Pellox _ 100FPS");
  EXPECT_EQ(titles[2].frame, 200);
  EXPECT_STREQ(titles[2].text, "Pellox _ 100FPS");
}

INSTANTIATE_TEST_SUITE_P(StartTimes, FrameRateTitleTest, ::testing::Values(0u, 1234567u, 0xFFFFFE00u));

class FullScreenTitleTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(FullScreenTitleTest, NeverChangesTheTitle) {
  game.Options().answer = GetParam();
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(g_Windowed, 0);
  g_FrameNo = kNoScene;
  game.RunFrames(150);
  EXPECT_TRUE(game.Records(RecordKind::Title).empty());
  EXPECT_STREQ(HeadlessWindowTitle(), "Pellox");
}

// Yes, or no answer at all, both mean full screen.
INSTANTIATE_TEST_SUITE_P(Answers, FullScreenTitleTest, ::testing::Values(ANSWER_YES, ANSWER_NONE));

}  // namespace
