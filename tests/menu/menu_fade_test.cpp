// The menu's fades: no choice is taken while it fades in; after START it fades out over 51 frames and
// leaves for the chosen scene, or ends the program.
#include <optional>

#include "menu/menu_fixture.h"
#include "platform/window.h"

namespace {

using MenuFadeTest = MenuTest;

// START is set once and never renewed, so its value shows what the menu did with it: still 0x80
// after 85 refused frames, 0 once frame 86 accepts it. The sound list is exact, so a decision
// sound during the refused frames would fail too.
TEST_F(MenuFadeTest, StartIsRefusedUntilTheFadeInHasEnded) {
  g_Input[0].START = 0x80;
  RunFrames(85);
  EXPECT_EQ(g_MenuFadingIn, 0);
  EXPECT_EQ(g_MenuLeaving, 0);
  EXPECT_EQ(g_Input[0].START, 0x80) << "a refused START stays held";
  RunFrames(1);
  EXPECT_EQ(g_MenuLeaving, 1);
  EXPECT_EQ(g_Input[0].START, 0);
  EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{Played(MUSIC_MENU), Played(SOUND_DECIDE)}));
}

struct ExitCase {
  int32_t cursor;
  std::optional<uint8_t> scene;  // none: the program quits
};

class MenuExitTest : public MenuTest, public ::testing::WithParamInterface<ExitCase> {};

// Tap runs the first frame of the fade and 49 more follow, so alpha 250 is read after frame 50.
// The next frame is the 51st, which stops the sound and leaves.
TEST_P(MenuExitTest, FadesOutFor51FramesThenLeavesByCursor) {
  RunFrames(85);
  // Set directly, so no ring turn adds its sound or its frames to the count.
  g_MenuCursor = GetParam().cursor;
  fake::g_Records.clear();
  Tap(&InputState::START);
  RunFrames(49);
  EXPECT_EQ(g_FrameNo, SCENE_MENU_FRAMES);
  EXPECT_EQ(g_MenuFadeAlpha, 250);
  RunFrames(1);
  EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{Played(SOUND_DECIDE), StoppedAll()}));
  Message msg;
  if (GetParam().scene) {
    EXPECT_EQ(g_FrameNo, *GetParam().scene);
    EXPECT_FALSE(PlatformPeekMessage(&msg));
  } else {
    // Quitting leaves the scene number alone; the only sign is the queued message, whose wParam is
    // the exit code.
    EXPECT_EQ(g_FrameNo, SCENE_MENU_FRAMES);
    ASSERT_TRUE(PlatformPeekMessage(&msg));
    EXPECT_EQ(PlatformGetMessage(&msg), 0) << "the quit message";
    EXPECT_EQ(msg.wParam, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Choices, MenuExitTest,
                         ::testing::Values(ExitCase{0, SCENE_STAGE_SELECT}, ExitCase{1, SCENE_HOWTO},
                                           ExitCase{2, SCENE_OPTIONS}, ExitCase{3, std::nullopt}));

TEST_F(MenuFadeTest, EachKeyboardsStartIsTakenWhileOneTurnServesThemAll) {
  g_InputDeviceCount = 2;
  // The fixture resets only the first keyboard, so the second could hold keys from an earlier
  // test.
  g_Input[1] = InputState{};
  RunFrames(85);
  fake::g_Records.clear();
  g_Input[0].START = g_Input[1].START = 0x80;
  g_Input[0].UP = g_Input[1].UP = 0x80;
  RunFrames(1);
  EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{Played(SOUND_TURN), Played(SOUND_DECIDE), Played(SOUND_DECIDE)}))
      << "one turn, one decision sound for each keyboard";
  EXPECT_EQ(g_Input[0].START, 0);
  EXPECT_EQ(g_Input[1].START, 0);
  // Two UPs in one frame move the choice by one, not two.
  EXPECT_EQ(g_MenuCursor, 1);
}

// The key comes in frame 11 and the fade is over by frame 12, long before frame 86, where an
// untouched menu first accepts START.
TEST_F(MenuFadeTest, TurnDuringTheFadeInEndsIt) {
  RunFrames(10);
  Tap(&InputState::UP);
  RunFrames(1);
  EXPECT_EQ(g_MenuFadingIn, 0);
  EXPECT_EQ(g_MenuFadeAlpha, 0);
}

}  // namespace
