// Action-mapped input: keys to actions, held and consumed presses, several keyboards, clearing presses.
#include "shell/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "shell/frame.h"
#include "support/frame_no.h"
#include "support/headless_game.h"

namespace {

class InputTest : public GameTest {
 protected:
  // The keyboard count has to be set before Start, because the input devices are opened during
  // start-up. With no scene running, whatever a test finds in g_Input comes from the key events or
  // from the test itself.
  void StartIdle(int keyboards = 1) {
    game.Options().keyboards = keyboards;
    ASSERT_TRUE(game.Start());
    g_FrameNo = kNoScene;  // no scene reads or clears the input
  }
};

TEST_F(InputTest, EveryKeyReachesItsAction) {
  StartIdle();
  struct Case {
    HeadlessKey key;
    // A pointer to member lets one loop check a different action for each key.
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
    // A field holds 0x80 while its key is down and 0 once it is up. Each key is released before
    // the next is pressed, so every case starts with no key held.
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

  // Clearing the field by hand does what a scene does when it uses a press. The key is still down,
  // but without a new event five more frames must not set the field again; otherwise one long
  // press would act repeatedly.
  g_Input[0].START = 0;  // a scene consumes the press
  game.RunFrames(5);
  EXPECT_EQ(g_Input[0].START, 0);

  game.Release(HeadlessKey::Return);
  game.RunFrames(1);
  game.Press(HeadlessKey::Return);
  game.RunFrames(1);
  EXPECT_EQ(g_Input[0].START, 0x80);
}

// Both events are taken in before the frame ends, and the release comes last, so the field reads 0
// when the frame is over.
TEST_F(InputTest, PressAndReleaseInOneFrameIsLost) {
  StartIdle();
  game.Press(HeadlessKey::Z);
  game.Release(HeadlessKey::Z);
  game.RunFrames(1);
  EXPECT_EQ(g_Input[0].BUTTON_1, 0);
}

// The second argument of Press is the keyboard's index. Keyboard 1 is pressed first on purpose:
// the record is chosen by the device, not by the order in which the events arrive.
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
    // A game of its own for each keyboard, so that both runs begin at the logo scene and the
    // second is not affected by the press of the first.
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

// Twelve keyboards are offered and the count stops at ten, the number of records the loops over
// the devices may visit.
TEST_F(InputTest, AtMostTenKeyboardsAreKept) {
  StartIdle(12);
  EXPECT_EQ(g_InputDeviceCount, 10);
}

TEST_F(InputTest, ClearPendingInputClearsTheDecisionKeysOfEveryKeyboard) {
  StartIdle(2);
  for (bool alsoButton3 : {false, true}) {
    // Each field gets its own position, 1 to 11, so a field cleared by mistake shows up in the
    // checks below. The records are refilled for each pass because the call before has zeroed some
    // of them.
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

TEST_F(InputTest, AnyDeviceHoldsAsksOnlyTheKeptDevices) {
  StartIdle(2);
  EXPECT_FALSE(AnyDeviceHolds(&InputState::SPACE));
  g_Input[1].SPACE = 0x80;
  EXPECT_TRUE(AnyDeviceHolds(&InputState::SPACE));
  EXPECT_FALSE(AnyDeviceHolds(&InputState::START));
  g_Input[1].SPACE = 0;
  g_Input[2].SPACE = 0x80;  // beyond the kept devices
  EXPECT_FALSE(AnyDeviceHolds(&InputState::SPACE));
  // A count outside the range is limited when the devices are listed: -1 gives an empty range and
  // 11 gives ten devices.
  for (int32_t count : {-1, 11}) {
    g_InputDeviceCount = count;  // as --set could leave it: the loops stay within the records
    EXPECT_EQ(KeptDevices().size(), count < 0 ? 0u : 10u);
  }
}

TEST_F(InputTest, TakeEachPressTakesDeviceByDeviceWhileAccepted) {
  StartIdle(3);
  using Starts = std::vector<int32_t>;
  // Static, so that the two lambdas below can use them without capturing anything. They outlive a
  // single case, so the loop sets both again each time.
  static int s_Allowed;
  static std::vector<Starts> s_Seen;  // the three START fields as each take saw them
  struct Case {
    int allowed;  // how many takes accept() lets through
    std::vector<Starts> seen;
    Starts after;
  } cases[] = {
      {3, {{0, 0, 0x80}, {0, 0, 0}}, {0, 0, 0}},  // each holder in device order, its press consumed first
      {1, {{0, 0, 0x80}}, {0, 0, 0x80}},          // accept() is asked again after each take
      {0, {}, {0x80, 0, 0x80}},                   // a refused press stays held
  };
  // Devices 0 and 2 hold START and device 1 does not. With three takes allowed, the first sees {0,
  // 0, 0x80} because device 0's press is already cleared, and the second sees only zeros. With one
  // allowed, accept() refuses after the first take and device 2 keeps its 0x80.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    g_Input[0].START = g_Input[2].START = 0x80;
    g_Input[1].START = 0;
    s_Allowed = c.allowed;
    s_Seen.clear();
    TakeEachPress(
        &InputState::START, [] { return s_Allowed > 0; },
        [] {
          --s_Allowed;
          s_Seen.push_back({g_Input[0].START, g_Input[1].START, g_Input[2].START});
        });
    EXPECT_EQ(s_Seen, c.seen);
    EXPECT_EQ((Starts{g_Input[0].START, g_Input[1].START, g_Input[2].START}), c.after);
  }
}

}  // namespace
