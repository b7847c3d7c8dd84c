// The options scene through the whole program: the flipping card is drawn with a negative width, which
// the device culls, from the frame after its scale turns negative until the flip ends; the tilted pattern
// sets no blend and takes the one the frame before left.
#include <filesystem>

#include "scenes/options.h"
#include "scenes/progress_reset.h"
#include "shell/frame.h"
#include "shell/option_values.h"
#include "shell/pictures.h"
#include "support/content_manifest.h"
#include "support/headless_game.h"

namespace {

namespace fs = std::filesystem;

class OptionsSceneTest : public GameTest {
 protected:
  void SetUp() override {
    fs::path root = dir.Path();
    fs::remove_all(root / "img");
    fs::create_directory(root / "img");
    WriteTinyPictures(root.string(), kOptionPictures);
  }
};

TEST_F(OptionsSceneTest, TheCardIsCulledWhileItsScaleIsNegative) {
  ASSERT_TRUE(game.Start());
  g_FrameNo = SCENE_OPTIONS;
  game.RunFrames(85);  // the fade-in
  game.RecordDraws();
  game.Press(HeadlessKey::Left);
  std::vector<bool> mirrored;  // per flip frame: item 0's card drawn right edge left of its left edge
  for (int frame = 1; frame <= 20; ++frame) {
    ASSERT_EQ(game.RunFrames(1), 1);
    if (frame == 2) game.Release(HeadlessKey::Left);
    int cards = 0;
    for (const DrawRecord& d : game.Draws()) {
      if (d.clear || d.slot != 5 || d.quad[3].y > 250.0f) continue;  // item 0's card only
      ++cards;
      mirrored.push_back(d.quad[1].x < d.quad[0].x);
    }
    ASSERT_EQ(cards, 1) << frame;
  }
  // Each scale shows on the frame after the one that set it: negative for flip frames 10 to 18.
  for (int frame = 1; frame <= 20; ++frame) EXPECT_EQ(mirrored[frame - 1], frame >= 11 && frame <= 19) << frame;
  EXPECT_EQ(g_OptionValue[OPTION_SKIP_CLEARED], OPTION_SKIP_CLEARED_ON);
  EXPECT_EQ(game.ErrorBoxes(), std::vector<std::string>{});
}

// The pattern over the red backdrop is normal-blended after a frame that ended on a fade overlay, and
// additive (brighter) after one that ended on the description panel.
TEST_F(OptionsSceneTest, ThePatternTakesTheBlendLeftByTheFrameBefore) {
  ASSERT_TRUE(game.Start());
  g_FrameNo = SCENE_OPTIONS;
  game.RecordDraws();
  auto patternIsAdditive = [&] {
    for (const DrawRecord& d : game.Draws())
      if (!d.clear && d.slot == OPTIONS_SLOT_BACK) return d.state.destBlend == BLEND_ONE;
    ADD_FAILURE() << "no pattern drawn";
    return false;
  };
  // The fade-in draws its overlay in frames 0 to 84.
  for (int frame = 0; frame <= 87; ++frame) {
    ASSERT_EQ(game.RunFrames(1), 1);
    EXPECT_EQ(patternIsAdditive(), frame >= 86) << frame;
  }
  g_OptionCursor = 2;  // the back item
  game.Press(HeadlessKey::Return);
  ASSERT_EQ(game.RunFrames(1), 1);
  EXPECT_EQ(g_OptionLeaving, 1);
  EXPECT_TRUE(patternIsAdditive());
  ASSERT_EQ(game.RunFrames(1), 1);
  EXPECT_FALSE(patternIsAdditive());  // the fade-out's overlay of the frame before
}

}  // namespace
