// UP and DOWN turn the rings a quarter and move the choice; the ball left of the orbit centre in every
// ring is always the hidden slot.
#include <cmath>

#include "menu/menu_fixture.h"

namespace {

using MenuTurnTest = MenuTest;

constexpr int kTurnFrames = 19;

TEST_F(MenuTurnTest, CursorWrapsBothWays) {
  ASSERT_EQ(g_MenuCursor, 0);
  Tap(&InputState::DOWN);
  EXPECT_EQ(g_MenuCursor, 3);
  RunFrames(kTurnFrames - 1);
  ASSERT_EQ(g_MenuTurning, 0);
  Tap(&InputState::UP);
  EXPECT_EQ(g_MenuCursor, 0);
}

TEST_F(MenuTurnTest, HeldKeyTurnsOncePer19Frames) {
  g_Input[0].UP = 0x80;
  std::vector<int> turnFrames;
  for (int frame = 1; frame <= 3 * kTurnFrames; ++frame) {
    fake::g_Records.clear();
    RunFrames(1);
    for (const std::string& s : fake::Sounds())
      if (s == Played(SOUND_TURN)) turnFrames.push_back(frame);
  }
  EXPECT_EQ(turnFrames, (std::vector<int>{1, 1 + kTurnFrames, 1 + 2 * kTurnFrames}));
  EXPECT_EQ(g_MenuCursor, 3);
  EXPECT_EQ(g_Input[0].UP, 0x80) << "UP is never consumed";
}

TEST_F(MenuTurnTest, UpWinsOverDownInTheSameFrame) {
  g_Input[0].DOWN = 0x80;
  Tap(&InputState::UP);
  EXPECT_EQ(g_MenuCursor, 1);
  EXPECT_EQ(g_MenuLastWasUp, 1);
}

// The entry of the ring whose ball rests at 180 degrees (left of the orbit centre).
int SlotAtLeft(int ring) {
  int found = -1;
  for (int slot = 0; slot < 4; ++slot) {
    float a = std::fmod(g_MenuRingBalls[ring * 4 + slot].angle, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a == 180.0f) {
      EXPECT_EQ(found, -1) << "two balls at 180 degrees in ring " << ring;
      found = slot;
    }
  }
  return found;
}

void ExpectHiddenSlotAtLeft() {
  for (int ring = 0; ring < 3; ++ring) {
    EXPECT_EQ(SlotAtLeft(ring), g_MenuHiddenSlot) << "ring " << ring;
    for (int slot = 0; slot < 4; ++slot)
      EXPECT_EQ(g_MenuRingBalls[ring * 4 + slot].visible, slot == g_MenuHiddenSlot ? 0 : 1)
          << "ring " << ring << " slot " << slot;
  }
}

TEST_F(MenuTurnTest, HiddenSlotIsTheBallAtTheLeftAfterEveryTurn) {
  RunFrames(1);
  EXPECT_EQ(g_MenuHiddenSlot, 2);
  ExpectHiddenSlotAtLeft();

  int32_t InputState::*turns[] = {&InputState::UP,   &InputState::UP,   &InputState::DOWN, &InputState::UP,
                                  &InputState::DOWN, &InputState::DOWN, &InputState::DOWN, &InputState::UP};
  int expectedCursor = 0;
  for (auto key : turns) {
    expectedCursor = (expectedCursor + (key == &InputState::UP ? 1 : 3)) % 4;
    Tap(key);
    EXPECT_EQ(g_MenuHiddenSlot, 100) << "nothing hidden while the rings turn";
    RunFrames(kTurnFrames);  // the turn ends, then one frame shows the rings at rest
    EXPECT_EQ(g_MenuCursor, expectedCursor);
    ExpectHiddenSlotAtLeft();
  }
}

}  // namespace
