// The SDL event pump: native events become window messages and buffered action events of the keyboard.
#include <gtest/gtest.h>

#include <vector>

#include "platform/input.h"
#include "platform/sdl/sdl_internal.h"
#include "platform_sdl/test_window.h"

namespace {

// Pushes made-up SDL events into SDL's own queue and lets the platform layer pump them. What comes
// out takes two paths: window messages, collected by Drain, and key presses and releases of bound
// keys, which wait in the input buffer until Events reads them. Nothing reaches that buffer until
// something pumps, so a test pushes, drains and then reads. The queue is shared by all tests, so
// the fixture empties it before and after each one.
class SdlEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = OpenTestWindow();
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    // Pairs of action number and key code. As the tests show, 3 is Left, 9 is Return, 11 is Space
    // and 5 is Z.
    const ActionBinding bindings[] = {{3, 0xCB}, {9, 0x1C}, {10, 0x01}, {11, 0x39}, {5, 0x2C}};
    ASSERT_EQ(InputOpen(bindings, 5), 1);
    Drain();
  }
  void TearDown() override {
    InputClose();
    // TearDown also runs after a SetUp that failed, when there may be no window to destroy.
    if (PlatformIsWindow(window_)) PlatformDestroyWindow(window_);
    Drain();
  }

  // The modifiers travel in the event itself, so Alt+F4 needs no separate press of Alt.
  // SDL_PushEvent copies the event, so a local one will do.
  static void Key(SDL_Scancode code, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  static void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }

  // Pumps and takes every queued message.
  static std::vector<Message> Drain() {
    std::vector<Message> out;
    Message m;
    // The peek leaves the message queued and the get removes it. As one is known to be there, the
    // get does not wait.
    while (PlatformPeekMessage(&m)) {
      PlatformGetMessage(&m);
      out.push_back(m);
    }
    return out;
  }
  // Empties the buffer of device 0 but does not pump, so Drain or PlatformGetMessage must have run
  // first.
  static std::vector<InputEvent> Events() {
    std::vector<InputEvent> out;
    InputEvent e;
    while (InputReadEvent(0, &e)) out.push_back(e);
    return out;
  }

  WindowHandle window_ = nullptr;
};

// Six native events give four action events, in the order pushed: the repeat and the unbound key
// are dropped. A press carries 0x80, a release 0.
TEST_F(SdlEventsTest, KeysBecomeActionEventsWithoutRepeats) {
  Key(SDL_SCANCODE_LEFT, true);
  Key(SDL_SCANCODE_LEFT, true, true);  // held: no new event
  Key(SDL_SCANCODE_RETURN, true);
  Key(SDL_SCANCODE_A, true);  // not bound
  Key(SDL_SCANCODE_LEFT, false);
  Key(SDL_SCANCODE_SPACE, true);
  Drain();
  EXPECT_TRUE(InputBeginFrame());
  std::vector<InputEvent> got = Events();
  const InputEvent want[] = {{3, 0x80}, {9, 0x80}, {3, 0}, {11, 0x80}};
  ASSERT_EQ(got.size(), std::size(want));
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].appId, want[i].appId) << i;
    EXPECT_EQ(got[i].data, want[i].data) << i;
  }
  InputEvent e;
  EXPECT_FALSE(InputReadEvent(1, &e));  // there is one keyboard
}

// Nothing is read until all 150 events have been pumped. The last one kept is a release of Left,
// so the buffer filled up within Left's 50 events and every Space event was dropped.
TEST_F(SdlEventsTest, AFullBufferKeepsTheOldestEvents) {
  // 50 events of each key in turn: Z (5), Left (3), Space (11).
  for (SDL_Scancode key : {SDL_SCANCODE_Z, SDL_SCANCODE_LEFT, SDL_SCANCODE_SPACE}) {
    for (int i = 0; i < 25; ++i) {
      Key(key, true);
      Key(key, false);
    }
    Drain();
  }
  std::vector<InputEvent> got = Events();
  ASSERT_EQ(got.size(), static_cast<size_t>(INPUT_BUFFER_EVENTS));
  EXPECT_EQ(got.front().appId, 5);
  EXPECT_EQ(got.back().appId, 3);
  EXPECT_EQ(got.back().data, 0);
  Key(SDL_SCANCODE_SPACE, true);  // room again once read
  Drain();
  std::vector<InputEvent> after = Events();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].appId, 11);
}

TEST_F(SdlEventsTest, EscapeQuitAndAltF4BecomeMessages) {
  // MSG_NULL as the expected message means that no message may come at all.
  struct Case {
    const char* what;
    void (*send)();
    uint32_t message;
    uintptr_t wParam;
  };
  const Case cases[] = {
      {"Esc", [] { Key(SDL_SCANCODE_ESCAPE, true); }, MSG_KEYDOWN, KEY_ESCAPE},
      {"Esc held", [] { Key(SDL_SCANCODE_ESCAPE, true, true); }, MSG_NULL, 0},
      {"Alt+F4", [] { Key(SDL_SCANCODE_F4, true, false, KMOD_LALT); }, MSG_CLOSE, 0},
      {"F4 alone", [] { Key(SDL_SCANCODE_F4, true); }, MSG_NULL, 0},
      {"quit", [] { Push(SDL_QUIT); }, MSG_CLOSE, 0},
      {"pointer moves",
       [] {
         // Two moves in one pump must give a single message.
         Push(SDL_MOUSEMOTION);
         Push(SDL_MOUSEMOTION);
       },
       MSG_SETCURSOR, 0},
  };
  for (const Case& c : cases) {
    c.send();
    std::vector<Message> got = Drain();
    if (c.message == MSG_NULL) {
      EXPECT_TRUE(got.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.what;
    // The pushed events name no window, so the pump has to fill it in.
    EXPECT_EQ(got[0].window, window_) << c.what;
    EXPECT_EQ(got[0].message, c.message) << c.what;
    EXPECT_EQ(got[0].wParam, c.wParam) << c.what;
  }
  // Take out any action events these key presses left behind.
  Events();
}

TEST_F(SdlEventsTest, GetMessageWaitsForAMessage) {
  Key(SDL_SCANCODE_LEFT, true);  // no message of its own: the wait goes on past it
  Push(SDL_QUIT);
  Message m;
  EXPECT_EQ(PlatformGetMessage(&m), 1);
  EXPECT_EQ(m.message, MSG_CLOSE);
  // The key press passed over during the wait is still buffered as an action event.
  EXPECT_EQ(Events().size(), 1u);
}

}  // namespace
