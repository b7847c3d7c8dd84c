// The options scene driven step by step on its globals: the card flip, the inputs it must ignore, state
// left over from an earlier visit, and the progress reset on leaving.
#include "scenes/options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/progress_reset.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/input.h"
#include "shell/option_values.h"
#include "support/recording_platform.h"

namespace {

// Drives the options scene against the recording fake platform, one call of RunOptionsScene per
// frame. Tests put keys and scene state straight into globals, then check those globals, the
// sounds recorded and the text files written. The globals outlive a test, so the fixture sets the
// option values and input back before each one and gives it an empty working directory of its own.
// A test enters the scene first and changes its state afterwards, since entering resets cursor,
// flip and ring motion.
std::string ReadAll(const char* path) {
  // Binary mode keeps the bytes as written. A file that cannot be opened gives an empty string,
  // which then fails the comparison with the expected text.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() / ("pellox-options-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "text/menu");
    // The progress file is opened by a relative path, text/menu/clearC.txt, so the working
    // directory decides which file the scene touches.
    std::filesystem::current_path(dir_);

    fake::Install();
    g_InputDeviceCount = 1;
    g_Input[0] = {};
    g_OptionValue[OPTION_SKIP_CLEARED] = OPTION_SKIP_CLEARED_OFF;
    g_OptionValue[OPTION_RESET_PROGRESS] = OPTION_RESET_PROGRESS_OFF;
  }
  void TearDown() override {
    fake::Uninstall();
    // Step out of the directory before it is deleted, or the process would be left in one that no
    // longer exists.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  // Runs the scene's first frame as well as its set-up, so a caller that counts frames starts at
  // one, not zero.
  void Enter() {
    g_FrameNo = SCENE_OPTIONS;
    InitOptionsScene(nullptr);
    RunOptionsScene(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) RunOptionsScene(nullptr);
  }
  // Entered, with the 85 frames of the fade-in done.
  void EnterIdle() {
    Enter();
    // Enter has already run one frame: 1 + 84 = 85.
    Frames(84);
    ASSERT_EQ(g_OptionFadingIn, 0);
    // Forget what was recorded on entry, so that Sounds() gives only what the test itself causes.
    fake::g_Records.clear();
  }
  void WriteResetFile(const char* text) { std::ofstream(g_ResetValueFileName) << text; }

  std::filesystem::path previous_, dir_;
};

// The scale falls by 0.11 a frame: 0.89 after frame 1, 0.01 after frame 9, -0.10 after frame 10
// and -0.98 after frame 18. The value changes on frame 9, when the card is at its thinnest. Frame
// 19 ends the flip, and frame 20 shows that no second one follows.
TEST_F(OptionsTest, FlipTogglesTheValueOnItsNinthFrameAndHidesTheCardWhileTurned) {
  EnterIdle();
  g_Input[0].LEFT = 0x80;
  std::vector<int32_t> value;
  std::vector<float> scale;
  for (int frame = 1; frame <= 20; ++frame) {
    if (frame == 5) g_Input[0].LEFT = 0;  // a flip runs to its end once started
    RunOptionsScene(nullptr);
    value.push_back(g_OptionValue[OPTION_SKIP_CLEARED]);
    scale.push_back(g_OptionItemScaleX[0]);
  }
  EXPECT_EQ(fake::Sounds(), std::vector<std::string>{Played(SOUND_FLIP)});
  for (int frame = 1; frame <= 8; ++frame) EXPECT_EQ(value[frame - 1], 10) << frame;
  for (int frame = 9; frame <= 20; ++frame) EXPECT_EQ(value[frame - 1], 11) << frame;
  EXPECT_FLOAT_EQ(scale[0], 0.89f);
  EXPECT_GT(scale[8], 0.0f);
  EXPECT_LT(scale[8], 0.02f);
  // Negative from flip frame 10 to 18: nine frames with the card culled.
  for (int frame = 10; frame <= 18; ++frame) EXPECT_LT(scale[frame - 1], 0.0f) << frame;
  EXPECT_NEAR(scale[17], -0.98f, 1e-5f);
  // Compared exactly: the last frame has to store 1, as another step of 0.11 would give -1.09.
  EXPECT_EQ(scale[18], 1.0f);
  EXPECT_EQ(g_OptionFlipping, 0);
  EXPECT_EQ(g_OptionItemScaleX[1], 1.0f);
  EXPECT_EQ(g_OptionValue[OPTION_RESET_PROGRESS], OPTION_RESET_PROGRESS_OFF);
}

// The key held here is RIGHT, on item 1. A flip takes 19 frames and the next starts on the frame
// after, so 57 frames hold three whole flips. Three is odd, so the value ends on the other
// setting; a 58th frame would start a fourth flip and its sound.
TEST_F(OptionsTest, HeldLeftTogglesItemOneEveryNineteenFrames) {
  EnterIdle();
  g_Input[0].DOWN = 0x80;
  RunOptionsScene(nullptr);
  g_Input[0].DOWN = 0;
  // The press took the first of the ring's 30 frames. The motion must be over before RIGHT is
  // pressed, since a flip cannot start during it.
  Frames(29);
  ASSERT_EQ(g_OptionCursor, 1);
  ASSERT_EQ(g_OptionCursorMoveCount, 0);
  fake::g_Records.clear();
  g_Input[0].RIGHT = 0x80;
  Frames(19 * 3);
  EXPECT_EQ(g_OptionValue[OPTION_RESET_PROGRESS], OPTION_RESET_PROGRESS_ON);  // three toggles
  EXPECT_EQ(g_OptionValue[OPTION_SKIP_CLEARED], OPTION_SKIP_CLEARED_OFF);
  EXPECT_EQ(fake::Sounds().size(), 3u);
}

// One case: setUp brings the idle scene into the state under test, and key is a pointer to member,
// so that one loop can press any key.
struct IgnoredInput {
  const char* name;
  void (*setUp)();
  int32_t InputState::*key;
};

TEST_F(OptionsTest, InputsThatMustDoNothing) {
  const IgnoredInput cases[] = {
      {"LEFT on the back item", [] { g_OptionCursor = 2; }, &InputState::LEFT},
      {"RIGHT during a ring motion",
       [] {
         // A count above zero marks a motion under way; zero steps keep the ring where it is
         // meanwhile.
         g_OptionCursorMoveCount = 10;
         g_OptionCursorStepX = 0.0f;
         g_OptionCursorStepY = 0.0f;
       },
       &InputState::RIGHT},
      {"LEFT during the burst",
       [] {
         g_OptionZoomActive = 1;
         g_OptionZoomSize = 100.0f;
       },
       &InputState::LEFT},
      {"UP on item 0", [] {}, &InputState::UP},
      {"DOWN on the back item", [] { g_OptionCursor = 2; }, &InputState::DOWN},
      {"DOWN during a flip",
       [] {
         // The flip goes on during the tested frame, but from 2 it stays short of the ninth frame,
         // where the value would change.
         g_OptionFlipping = 1;
         g_OptionFlipCount = 2;
       },
       &InputState::DOWN},
      {"START on item 0", [] {}, &InputState::START},
      {"START on item 1", [] { g_OptionCursor = 1; }, &InputState::START},
      {"START on the back item while fading in",
       [] {
         // EnterIdle has already finished the fade-in, so it is put back partway here.
         g_OptionCursor = 2;
         g_OptionFadingIn = 1;
         g_OptionFadeAlpha = 30;
       },
       &InputState::START},
  };
  for (const IgnoredInput& c : cases) {
    SCOPED_TRACE(c.name);
    EnterIdle();
    c.setUp();
    // Taken after setUp, which may itself have changed them.
    int32_t cursor = g_OptionCursor;
    int32_t moveCount = g_OptionCursorMoveCount;
    uint8_t flipping = g_OptionFlipping;
    g_Input[0].*c.key = 0x80;
    RunOptionsScene(nullptr);
    EXPECT_EQ(fake::Sounds(), std::vector<std::string>{});
    EXPECT_EQ(g_OptionCursor, cursor);
    EXPECT_EQ(g_OptionFlipping, flipping);
    EXPECT_EQ(g_OptionLeaving, 0);
    // A motion that setUp started may count on during the frame, so only a ring at rest must stay
    // at zero.
    if (moveCount == 0) {
      EXPECT_EQ(g_OptionCursorMoveCount, 0);
    }
    EXPECT_EQ(g_OptionValue[OPTION_SKIP_CLEARED], OPTION_SKIP_CLEARED_OFF);
    EXPECT_EQ(g_OptionValue[OPTION_RESET_PROGRESS], OPTION_RESET_PROGRESS_OFF);
    if (c.key == &InputState::START) {
      EXPECT_EQ(g_Input[0].START, 0x80);  // a refused START is not consumed
    }
    // Release the key here, or the next case's 85 frames of fade-in would run with it held.
    g_Input[0] = {};
    g_OptionZoomActive = 0;
    g_OptionZoomSize = 0.0f;
  }
}

// The ring covers 120 across and 150.6 down in 30 frames, about 4 and 5.02 a frame. The positions
// are sums of such steps, hence the tolerances.
TEST_F(OptionsTest, HeldDownMovesTheRingToItemOneThenOnToTheBackItem) {
  EnterIdle();
  g_Input[0].DOWN = 0x80;
  RunOptionsScene(nullptr);
  EXPECT_EQ(g_OptionCursor, 1);  // the selection changes as the ring starts to move
  Frames(29);
  EXPECT_NEAR(g_OptionCursorX, 250.0f, 1e-3f);
  EXPECT_NEAR(g_OptionCursorY, 250.6f, 0.05f);
  RunOptionsScene(nullptr);  // no pause between the two motions
  EXPECT_EQ(g_OptionCursor, 2);
  // The second motion ends after 29 of these frames. DOWN stays held for the other 11, which must
  // neither move the ring nor play a third sound.
  Frames(40);
  EXPECT_NEAR(g_OptionCursorX, 130.0f, 1e-3f);
  EXPECT_NEAR(g_OptionCursorY, 401.2f, 0.05f);
  EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{Played(SOUND_TURN), Played(SOUND_TURN)}));
}

// Leaving during a flip or a ring motion must not carry them into the next visit, where the cursor has
// been reset to item 0.
TEST_F(OptionsTest, AFlipOrMotionCutOffByLeavingDoesNotRunOnAtTheNextVisit) {
  EnterIdle();
  g_OptionCursor = 1;
  g_OptionFlipping = 1;
  // Five steps of 0.11 are done, which matches the scale of 0.45 below. Four more would change a
  // value.
  g_OptionFlipCount = 5;
  g_OptionItemScaleX[1] = 0.45f;
  g_OptionCursorMoveCount = 12;
  g_OptionCursorStepX = 4.0f;
  g_OptionCursorStepY = 19.0f;
  g_OptionZoomActive = 1;
  g_OptionZoomSize = 400.0f;

  Enter();
  // With the frame Enter runs this makes 41, more than a whole flip (19) or ring motion (30)
  // needs, so anything carried over would show.
  Frames(40);
  EXPECT_EQ(g_OptionValue[OPTION_SKIP_CLEARED], OPTION_SKIP_CLEARED_OFF);
  EXPECT_EQ(g_OptionValue[OPTION_RESET_PROGRESS], OPTION_RESET_PROGRESS_OFF);
  EXPECT_EQ(g_OptionItemScaleX[0], 1.0f);
  EXPECT_EQ(g_OptionItemScaleX[1], 1.0f);
  EXPECT_EQ(g_OptionCursor, 0);
  EXPECT_EQ(g_OptionCursorX, 130.0f);
  EXPECT_EQ(g_OptionCursorY, 100.0f);
  EXPECT_EQ(g_OptionZoomActive, 0);
  EXPECT_EQ(fake::Sounds(), std::vector<std::string>{});
}

struct ResetCase {
  const char* fileText;  // null: no reset value file
  const char* fieldText;
};

// Each field is two characters wide, right-aligned, with no separator or line end, so the file is
// 60 bytes. Only the first number of the reset value file counts. 42 is bounded to 9, but a number
// too large to read gives 0, like a missing file.
TEST_F(OptionsTest, LeavingWithResetOnWritesThirtyResetFields) {
  const ResetCase cases[] = {
      {"3\n", " 3"},
      {nullptr, " 0"},
      {"  0 7", " 0"},
      // Outside input: -9..9 fit the two-character fields as they are, only values past them are bounded.
      {"42", " 9"},
      {"-7", "-7"},
      {"-12", "-9"},
      {"99999999999999", " 0"},
  };
  for (const ResetCase& c : cases) {
    SCOPED_TRACE(c.fileText ? c.fileText : "(no file)");
    // The case before may have left its file, and the case without one needs it gone.
    std::filesystem::remove(g_ResetValueFileName);
    if (c.fileText) WriteResetFile(c.fileText);
    g_OptionValue[OPTION_RESET_PROGRESS] = OPTION_RESET_PROGRESS_ON;
    EnterIdle();
    g_OptionCursor = 2;
    g_Input[0].START = 0x80;
    int frames = 0;
    // The limit ends the loop if the scene never leaves; the count of 85 then fails instead of the
    // test hanging.
    while (g_FrameNo == SCENE_OPTIONS_FRAMES && frames < 200) {
      RunOptionsScene(nullptr);
      ++frames;
    }
    EXPECT_EQ(frames, 85);  // the exit comes in the fade-out's 85th frame
    EXPECT_EQ(g_FrameNo, SCENE_MENU);
    EXPECT_EQ(g_Input[0].START, 0);
    std::string expected;
    for (int i = 0; i < 30; ++i) expected += c.fieldText;
    EXPECT_EQ(ReadAll("text/menu/clearC.txt"), expected);
    // The order matters: everything is stopped before the menu music starts, or the stop would
    // silence it.
    EXPECT_EQ(fake::Sounds(), (std::vector<std::string>{Played(SOUND_DECIDE), StoppedAll(), Played(MUSIC_MENU)}));
  }
}

// The reset value file is there, so a reset would have had its input, and the 8 bytes of progress
// differ from the 60 it would write.
TEST_F(OptionsTest, LeavingWithResetOffLeavesTheProgressFileAlone) {
  WriteResetFile("0");
  std::ofstream("text/menu/clearC.txt") << " 1 1 0 1";
  EnterIdle();
  g_OptionCursor = 2;
  g_Input[0].START = 0x80;
  Frames(85);
  EXPECT_EQ(g_FrameNo, SCENE_MENU);
  EXPECT_EQ(ReadAll("text/menu/clearC.txt"), " 1 1 0 1");
}

}  // namespace
