// The whole program with no movie file: the movie scene reports it and the program ends after that frame.
#include <filesystem>

#include "shell/frame.h"
#include "support/headless_game.h"

namespace {

class MissingMovieTest : public GameTest {};

TEST_F(MissingMovieTest, ShowsItsErrorBoxAndEndsAfterTheFrame) {
  std::filesystem::remove_all(std::filesystem::path(dir.Path()) / "mov");
  std::filesystem::create_directory(std::filesystem::path(dir.Path()) / "mov");
  ASSERT_TRUE(game.Start());
  g_FrameNo = SCENE_MOVIE;
  EXPECT_EQ(game.RunFrames(5), 1);
  EXPECT_TRUE(game.Ended());
  EXPECT_EQ(game.ExitCode(), 0);
  EXPECT_EQ(game.ErrorBoxes(), std::vector<std::string>{"ムービーファイルが見つかりません"});
}

}  // namespace
