// The shipped tutorial in the whole game: chosen in the menu, its five stages played by the script and
// cleared, every message acknowledged with Return, and back to the menu at its end or on Space.
#include <filesystem>
#include <fstream>
#include <set>

#include "play/howto_state.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "shell/frame.h"
#include "support/headless_game.h"

namespace {

// The message commands of the shipped script before its end command: each shows a block to acknowledge.
int ScriptedMessages() {
  std::ifstream script("text/Chowto/howto_s.txt");
  int messages = 0, command = 0, argument = 0;
  for (int entry = 0; entry < kHowToScriptEntries && script >> command >> argument && command != 10; ++entry)
    messages += command == 9;
  return messages;
}

class HowToSceneTest : public GameTest {
 protected:
  // Thousands of frames that only the game's state is read from: no pixels to draw.
  HowToSceneTest() { game.Options().rasterize = false; }
  // From the title through the menu's second item into the how-to scene.
  void EnterFromTheMenu() {
    ASSERT_TRUE(game.Start());
    g_FrameNo = SCENE_TITLE;
    game.RunFrames(100);
    Tap(HeadlessKey::Return);
    ASSERT_LT(game.RunUntil([&] { return g_FrameNo == SCENE_MENU_FRAMES && game.Get("g_MenuFadingIn") == "0"; }, 600),
              600);
    Tap(HeadlessKey::Up);
    ASSERT_LT(game.RunUntil([&] { return game.Get("g_MenuTurning") == "0"; }, 100), 100);
    ASSERT_EQ(game.Get("g_MenuCursor"), "1");
    Tap(HeadlessKey::Return);
    ASSERT_LT(game.RunUntil([] { return g_FrameNo == SCENE_HOWTO_FRAMES; }, 300), 300);
  }
  void Tap(HeadlessKey key) {
    game.Press(key);
    game.RunFrames(1);
    game.Release(key);
  }
};

TEST_F(HowToSceneTest, TheTutorialPlaysItsFiveStagesAndReturnsToTheMenu) {
  EnterFromTheMenu();
  std::set<int> cleared;
  int messages = 0, failed = 0, frames = 0;
  bool wasCleared = false;
  while (g_FrameNo == SCENE_HOWTO_FRAMES && frames < 8000) {
    if (g_HowToMessageState == 1) {
      ++messages;
      Tap(HeadlessKey::Return);
    } else {
      game.RunFrames(1);
    }
    ++frames;
    if (g_Cleared && !wasCleared) cleared.insert(g_StageNo);
    wasCleared = g_Cleared;
    failed += g_Failed;
  }
  EXPECT_EQ(g_FrameNo, SCENE_MENU);  // the menu starts on the next frame
  EXPECT_LT(frames, 8000);
  EXPECT_EQ(cleared, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(messages, ScriptedMessages());
  EXPECT_EQ(g_HowToScriptIndex, 0);  // the end command
  EXPECT_EQ(game.Sounds().back(), Played(MUSIC_MENU));
  EXPECT_EQ(game.ErrorBoxes(), std::vector<std::string>{});
  game.RunFrames(1);
  EXPECT_EQ(g_FrameNo, SCENE_MENU_FRAMES);
}

TEST_F(HowToSceneTest, SpaceLeavesForTheMenu) {
  EnterFromTheMenu();
  ASSERT_LT(game.RunUntil([] { return g_HowToMessageState == 1; }, 1000), 1000);
  Tap(HeadlessKey::Space);
  EXPECT_EQ(g_LeaveStage, 1);
  EXPECT_EQ(g_HowToScriptActive, 0);
  EXPECT_EQ(game.RunUntil([] { return g_FrameNo == SCENE_MENU; }, 200), 85);
  EXPECT_EQ(game.Sounds().back(), Played(MUSIC_MENU));
}

// A tutorial stage that cannot be played (its layout missing, empty or without a target, its queue
// missing) is neither cleared nor failed over and over: the scene says so on the debugger output, loads it
// once, and goes back to the menu, as the stage scene goes back to stage select.
struct UnplayableCase {
  const char* name;
  const char* file;
  const char* text;  // null: the file is removed
};

class HowToUnplayableTest : public GameTest, public ::testing::WithParamInterface<UnplayableCase> {};

TEST_P(HowToUnplayableTest, GoesBackToTheMenu) {
  const UnplayableCase& c = GetParam();
  std::filesystem::remove(c.file);
  if (c.text) std::ofstream(c.file) << c.text;
  ASSERT_TRUE(game.Start());
  g_FrameNo = SCENE_HOWTO;
  EXPECT_LT(game.RunUntil([] { return g_FrameNo == SCENE_MENU; }, 400), 400);
  int said = 0;
  for (const std::string& line : game.DebugLines()) said += line == "how-to stage 1 cannot be played\n";
  EXPECT_EQ(said, 1);
  EXPECT_EQ(game.ErrorBoxes(), std::vector<std::string>{});
  game.RunFrames(1);
  EXPECT_EQ(g_FrameNo, SCENE_MENU_FRAMES);
}

INSTANTIATE_TEST_SUITE_P(Files, HowToUnplayableTest,
                         ::testing::Values(UnplayableCase{"LayoutMissing", "text/Chowto/howto1.txt", nullptr},
                                           UnplayableCase{"LayoutEmpty", "text/Chowto/howto1.txt", ""},
                                           UnplayableCase{"NoTarget", "text/Chowto/howto1.txt", "0 0 3 4 1"},
                                           UnplayableCase{"QueueMissing", "text/Chowto/howtoit1.txt", nullptr}),
                         [](const ::testing::TestParamInfo<UnplayableCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
