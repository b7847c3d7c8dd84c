// The movie start evens out the presents of the logo: one present more when their count is odd in full
// screen or even in a window.
#include <filesystem>

#include "shell/frame.h"
#include "support/content_manifest.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;

struct ParityCase {
  const char* name;
  int answer;
  bool startEndsTheLogo;  // after 10 frames: an even count
  int extraPresents;
};

void PrintTo(const ParityCase& c, std::ostream* os) { *os << c.name; }

class LogoParityTest : public GameTest, public ::testing::WithParamInterface<ParityCase> {};

TEST_P(LogoParityTest, MovieStartPresentsOnceMoreOnTheRightParity) {
  const ParityCase& c = GetParam();
  fs::path root = dir.Path();
  fs::remove_all(root / "img");
  fs::create_directory(root / "img");
  WriteTinyPictures(root.string(), kLogoPictures);  // the loader tells a PNG named .bmp by its content
  fs::remove_all(root / "mov");                     // the movie's own pictures play no part here

  game.Options().answer = c.answer;
  ASSERT_TRUE(game.Start());
  if (c.startEndsTheLogo) {
    game.RunFrames(9);
    game.Press(HeadlessKey::Return);
    game.RunFrames(1);
  } else {
    game.RunUntil([] { return g_FrameNo == SCENE_MOVIE; }, 600);
  }
  ASSERT_EQ(g_FrameNo, SCENE_MOVIE);
  int logoPresents = g_PresentCount;
  EXPECT_EQ(logoPresents, c.startEndsTheLogo ? 10 : 511);
  int before = HeadlessPresentCount();
  game.RunFrames(1);  // the movie start; the game's own present is suspended from here
  EXPECT_EQ(HeadlessPresentCount() - before, c.extraPresents);
  EXPECT_EQ(g_PresentCount, logoPresents);
}

INSTANTIATE_TEST_SUITE_P(, LogoParityTest,
                         ::testing::Values(ParityCase{"FullScreenOdd", ANSWER_YES, false, 1},
                                           ParityCase{"WindowOdd", ANSWER_NO, false, 0},
                                           ParityCase{"FullScreenEven", ANSWER_YES, true, 0},
                                           ParityCase{"WindowEven", ANSWER_NO, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
