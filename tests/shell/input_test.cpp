// Action-mapped input: keys to actions, held and consumed presses, several keyboards, clearing presses.
#include "shell/input.h"

#include <gtest/gtest.h>

#include "shell/frame.h"
#include "support/headless_game.h"

namespace {

class InputTest : public GameTest {
 protected:
  void StartIdle(int keyboards = 1) {
    game.Options().keyboards = keyboards;
    ASSERT_TRUE(game.Start());
    g_FrameNo = 2;  // no scene reads or clears the input
  }
};

TEST_F(InputTest, EveryKeyReachesItsAction) {
  StartIdle();
  struct Case {
    HeadlessKey key;
    int32_t InputState::*field;
  } cases[] = {
      {HeadlessKey::Left, &InputState::LEFT},    {HeadlessKey::Right, &InputState::RIGHT},
      {HeadlessKey::Up, &InputState::UP},        {HeadlessKey::Down, &InputState::DOWN},
      {HeadlessKey::Return, &InputState::START}, {HeadlessKey::Space, &InputState::SPACE},
      {HeadlessKey::Z, &InputState::BUTTON_1},   {HeadlessKey::X, &InputState::BUTTON_2},
      {HeadlessKey::C, &InputState::BUTTON_3},   {HeadlessKey::S, &InputState::BUTTON_4},
  };
  for (const Case& c : cases) {
    game.Press(c.key);
    game.RunFrames(1);
    EXPECT_EQ(g_Input[0].*c.field, 0x80) << static_cast<int>(c.key);
    game.Release(c.key);
    game.RunFrames(1);
    EXPECT_EQ(g_Input[0].*c.field, 0) << static_cast<int>(c.key);
  }
}

TEST_F(InputTest, HeldKeyStaysDownAndAConsumedPressNeedsANewOne) {
  StartIdle();
  game.Press(HeadlessKey::Return);
  game.RunFrames(5);
  EXPECT_EQ(g_Input[0].START, 0x80);  // held, no further events

  g_Input[0].START = 0;  // a scene consumes the press
  game.RunFrames(5);
  EXPECT_EQ(g_Input[0].START, 0);

  game.Release(HeadlessKey::Return);
  game.RunFrames(1);
  game.Press(HeadlessKey::Return);
  game.RunFrames(1);
  EXPECT_EQ(g_Input[0].START, 0x80);
}

TEST_F(InputTest, PressAndReleaseInOneFrameIsLost) {
  StartIdle();
  game.Press(HeadlessKey::Z);
  game.Release(HeadlessKey::Z);
  game.RunFrames(1);
  EXPECT_EQ(g_Input[0].BUTTON_1, 0);
}

TEST_F(InputTest, EachKeyboardFillsItsOwnRecord) {
  StartIdle(2);
  ASSERT_EQ(g_InputDeviceCount, 2);
  game.Press(HeadlessKey::Left, 1);
  game.Press(HeadlessKey::Right, 0);
  game.RunFrames(1);
  EXPECT_EQ(g_Input[0].LEFT, 0);
  EXPECT_EQ(g_Input[0].RIGHT, 0x80);
  EXPECT_EQ(g_Input[1].LEFT, 0x80);
  EXPECT_EQ(g_Input[1].RIGHT, 0);
}

TEST_F(InputTest, APressOnEitherKeyboardActs) {
  for (int device : {0, 1}) {
    HeadlessGame run;
    run.Options().keyboards = 2;
    ASSERT_TRUE(run.Start());
    run.RunFrames(2);  // the logo scene, which leaves on START
    ASSERT_EQ(g_FrameNo, SCENE_LOGO_FRAMES);
    run.Press(HeadlessKey::Return, device);
    run.RunFrames(1);
    EXPECT_EQ(g_FrameNo, SCENE_MOVIE) << device;
  }
}

TEST_F(InputTest, AtMostTenKeyboardsAreKept) {
  StartIdle(12);
  EXPECT_EQ(g_InputDeviceCount, 10);
}

TEST_F(InputTest, ClearPendingInputClearsTheDecisionKeysOfEveryKeyboard) {
  StartIdle(2);
  for (bool alsoButton3 : {false, true}) {
    for (InputState& s : g_Input) s = InputState{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    ClearPendingInput(alsoButton3);
    for (int i = 0; i < 2; ++i) {
      const InputState& s = g_Input[i];
      EXPECT_EQ(s.LEFT, 1);
      EXPECT_EQ(s.RIGHT, 2);
      EXPECT_EQ(s.UP, 3);
      EXPECT_EQ(s.DOWN, 4);
      EXPECT_EQ(s.START, 0);
      EXPECT_EQ(s.END, 0);
      EXPECT_EQ(s.SPACE, 7);
      EXPECT_EQ(s.BUTTON_1, 0);
      EXPECT_EQ(s.BUTTON_2, 0);
      EXPECT_EQ(s.BUTTON_3, alsoButton3 ? 0 : 10);
      EXPECT_EQ(s.BUTTON_4, 11);
    }
    EXPECT_EQ(g_Input[2].START, 5);  // beyond the kept devices nothing is touched
  }
}

}  // namespace
