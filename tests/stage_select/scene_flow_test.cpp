// The way a player meets the menus: from the title through the ball menu to stage select and into the
// chosen stage, and from stage select back to the menu.
#include <fstream>

#include "play/stage_globals.h"
#include "scenes/menu.h"
#include "scenes/stage_select.h"
#include "shell/frame.h"
#include "shell/pictures.h"
#include "support/headless_game.h"

namespace {

class SceneFlowTest : public GameTest {
 protected:
  void Tap(HeadlessKey key) {
    game.Press(key);
    ASSERT_EQ(game.RunFrames(1), 1);
    game.Release(key);
  }
  bool RunUntilScene(uint8_t scene, int maxFrames) {
    game.RunUntil([&] { return g_FrameNo == scene; }, maxFrames);
    return g_FrameNo == scene;
  }
  // Frames of the last frame that draw the cleared label of the number panel.
  int ClearedLabels() const {
    int n = 0;
    for (const DrawRecord& d : game.Draws())
      n += !d.clear && d.slot == SELECT_SLOT_PANEL && d.quad[0].x == 0.0f && d.quad[0].y == 0.0f &&
           d.quad[2].x == 240.0f;
    return n;
  }
  std::vector<std::string> SoundsSince(size_t from) const {
    std::vector<std::string> all = game.Sounds();
    return std::vector<std::string>(all.begin() + static_cast<long>(from), all.end());
  }
};

TEST_F(SceneFlowTest, FromTheTitleThroughTheMenuIntoTheChosenStage) {
  std::ofstream(dir.Path() + "/text/menu/clearC.txt") << " 0 1";
  ASSERT_TRUE(game.Start());
  g_FrameNo = SCENE_TITLE;
  game.RunFrames(2);
  Tap(HeadlessKey::Return);
  ASSERT_TRUE(RunUntilScene(SCENE_MENU_FRAMES, 100));

  game.RunFrames(85);
  Tap(HeadlessKey::Down);
  game.RunFrames(19);
  EXPECT_EQ(g_MenuCursor, 3);
  Tap(HeadlessKey::Up);
  game.RunFrames(19);
  EXPECT_EQ(g_MenuCursor, 0);
  Tap(HeadlessKey::Return);
  ASSERT_TRUE(RunUntilScene(SCENE_STAGE_SELECT_FRAMES, 60));

  game.RecordDraws();
  game.RunFrames(1);
  EXPECT_EQ(ClearedLabels(), 0) << "stage 1 is not cleared";
  Tap(HeadlessKey::Right);
  game.RunFrames(40);
  EXPECT_EQ(g_SelectStage, 2);
  EXPECT_EQ(ClearedLabels(), 1) << "stage 2 is";

  size_t sounds = game.Sounds().size();
  Tap(HeadlessKey::Return);
  ASSERT_TRUE(RunUntilScene(SCENE_STAGE, 100));
  EXPECT_EQ(g_StageNo, 2);
  EXPECT_EQ(SoundsSince(sounds), (std::vector<std::string>{Played(SOUND_DECIDE), StoppedAll(), Played(MUSIC_STAGE)}));
  EXPECT_EQ(game.ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(SceneFlowTest, SpaceGoesBackToTheMenuWithItsMusic) {
  ASSERT_TRUE(game.Start());
  g_FrameNo = SCENE_TITLE;
  game.RunFrames(1);  // the title loads the shared pictures and sounds
  g_FrameNo = SCENE_STAGE_SELECT;
  game.RunFrames(10);
  size_t sounds = game.Sounds().size();
  Tap(HeadlessKey::Space);
  ASSERT_TRUE(RunUntilScene(SCENE_MENU, 100));
  game.RunFrames(10);
  EXPECT_EQ(g_FrameNo, SCENE_MENU_FRAMES);
  EXPECT_EQ(SoundsSince(sounds), (std::vector<std::string>{StoppedAll(), Played(MUSIC_MENU)}))
      << "the menu keeps the music it was given";
  EXPECT_EQ(game.ErrorBoxes(), std::vector<std::string>{});
}

}  // namespace
