// Choosing quit in the menu ends the program through the quit message: no frame runs after the one that
// posts it, and the exit code is 0.
#include "scenes/menu.h"
#include "shell/frame.h"
#include "support/headless_game.h"

namespace {

class MenuQuitTest : public GameTest {};

TEST_F(MenuQuitTest, QuitEndsTheProgramAfterTheFadeOut) {
  ASSERT_TRUE(game.Start());
  g_FrameNo = SCENE_TITLE;
  game.RunFrames(1);
  g_FrameNo = SCENE_MENU;
  game.RunFrames(85);
  game.Press(HeadlessKey::Down);
  game.RunFrames(1);
  game.Release(HeadlessKey::Down);
  game.RunFrames(19);
  ASSERT_EQ(g_MenuCursor, 3);

  int startFrame = game.NextFrame();
  game.Press(HeadlessKey::Return);
  game.RunFrames(200);
  EXPECT_TRUE(game.Ended());
  EXPECT_EQ(game.ExitCode(), 0);
  EXPECT_EQ(HeadlessFrame(), startFrame + 50) << "the fade-out's last frame is the program's last";
  EXPECT_EQ(game.ErrorBoxes(), std::vector<std::string>{});
}

}  // namespace
