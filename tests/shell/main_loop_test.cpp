// Start-up, the message loop, the error box and the shut-down, run through WinMain.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "shell/frame.h"
#include "shell/graphics.h"
#include "shell/main_window.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/win_main.h"
#include "support/frame_no.h"
#include "support/headless_game.h"

namespace {

// What the program did to its window, device, pictures, sounds and input, in order.
std::vector<std::string> Lifecycle(const HeadlessGame& game) {
  std::vector<std::string> out;
  for (const GameRecord& e : game.Records()) {
    // Only the kinds listed here become lines such as "window create". Other records, such as
    // debug text and errors, are dropped, so they cannot disturb the expected order.
    switch (e.kind) {
      case RecordKind::Window:
      case RecordKind::Device:
      case RecordKind::Texture:
      case RecordKind::Input:
      case RecordKind::Sound:
      case RecordKind::Movie:
        out.push_back(std::string(RecordKindName(e.kind)) + " " + e.op);
        break;
      default:
        break;
    }
  }
  return out;
}

class MainLoopTest : public GameTest {};

TEST_F(MainLoopTest, EscapeClosesTheWindowAndShutsDownInOrder) {
  ASSERT_TRUE(game.Start());
  // Set before the first frame runs: the logo scene would load pictures of its own, and the list
  // below expects exactly one texture and one sound, those loaded here.
  g_FrameNo = kNoScene;
  WriteTinyPng("tiny.png");
  WriteEmptyWav("tiny.wav");
  // The two loaders report success differently: LoadTexture returns 0, while LoadSound returns
  // true.
  ASSERT_EQ(LoadTexture(7, "tiny.png", COLOUR_KEY_GREEN), 0);
  ASSERT_TRUE(LoadSound(SOUND_SHOT, "tiny.wav", false));
  game.RunFrames(2);

  game.Press(HeadlessKey::Escape);
  EXPECT_EQ(game.RunFrames(10), 1);  // the frame with the key still runs, then only messages
  ASSERT_TRUE(game.Ended());
  EXPECT_EQ(game.ExitCode(), 0);
  EXPECT_EQ(g_Textures[7], nullptr);
  EXPECT_EQ(g_Segments[SOUND_SHOT], nullptr);

  // The window goes first, pictures are released before the device they belong to, and sounds are
  // stopped before they are freed and the sound system is closed. The whole list is compared, so
  // an extra, missing or moved step fails.
  std::vector<std::string> expected = {"window create",  "device create",  "sound open",     "input open",
                                       "texture load",   "sound load",     "window destroy", "texture release",
                                       "device release", "sound stop-all", "sound free",     "sound close",
                                       "input close"};
  EXPECT_EQ(Lifecycle(game), expected);
}

TEST_F(MainLoopTest, EscapeEndsTheProgramEvenWithoutKeyboards) {
  // A count of -1 makes creating DirectInput fail. Start-up still succeeds with no devices and a
  // debug message, so Escape has to work without the keyboard records.
  game.Options().keyboards = -1;
  ASSERT_TRUE(game.Start());
  EXPECT_EQ(game.Get("g_InputDeviceCount"), "0");
  EXPECT_EQ(game.DebugLines().back(), "DirectInput8Create Error\n");
  g_FrameNo = kNoScene;
  game.Press(HeadlessKey::Escape);
  EXPECT_EQ(game.RunFrames(10), 1);
  EXPECT_TRUE(game.Ended());
  EXPECT_EQ(game.ExitCode(), 0);
}

TEST_F(MainLoopTest, QuitWithTheWindowAliveShutsDownWithItsCode) {
  ASSERT_TRUE(game.Start());
  g_FrameNo = kNoScene;
  game.RunFrames(1);
  PostQuitMessage(5);
  // The quit message is taken before another frame can run, hence 0 frames, and the number given
  // to PostQuitMessage becomes the program's exit code.
  EXPECT_EQ(game.RunFrames(10), 0);
  ASSERT_TRUE(game.Ended());
  EXPECT_EQ(game.ExitCode(), 5);
  std::vector<std::string> life = Lifecycle(game);
  // Only the last four steps are compared. This test loads no picture or sound, so no release or
  // free of one stands between them. Going back four entries needs a list at least that long,
  // which the start-up steps provide.
  std::vector<std::string> tail(life.end() - 4, life.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"device release", "sound stop-all", "sound close", "input close"}));
}

// A start-up step that fails ends WinMain with 0 at once, after its own box where it has one.
bool FailingOpen() { return false; }
// Only the open function is filled in. After it fails, start-up must not call any other entry, as
// they are all null.
const AudioBackend kNoMixer = {FailingOpen, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

struct StartupFailure {
  const char* name;
  void (*configure)(HeadlessOptions&);
  const char* box;  // Shift-JIS; null: no box
};
// GoogleTest finds this function by the parameter's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const StartupFailure& f, std::ostream* os) { *os << f.name; }
class StartupFailureTest : public GameTest, public ::testing::WithParamInterface<StartupFailure> {};

// The options are changed before Start, which then has to return false with exit code 0.
TEST_P(StartupFailureTest, ReturnsZeroWithoutTheShutDown) {
  GetParam().configure(game.Options());
  EXPECT_FALSE(game.Start());
  EXPECT_EQ(game.ExitCode(), 0);
  std::vector<std::string> boxes = game.ErrorBoxes();
  if (GetParam().box)
    EXPECT_EQ(boxes, std::vector<std::string>{GetParam().box});
  else
    EXPECT_TRUE(boxes.empty());
  // Steps that had already succeeded are not undone: when the music fails, the device has been
  // created, yet no release of it may appear.
  for (const std::string& step : Lifecycle(game)) {
    EXPECT_NE(step, "device release");
    EXPECT_NE(step, "sound close");
    EXPECT_NE(step, "input close");
  }
  // The frame number is still -1, so the message loop never reached a first frame.
  EXPECT_EQ(HeadlessFrame(), -1);
}

// The names become part of the test names, so each must be unique and made only of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, StartupFailureTest,
                         ::testing::Values(StartupFailure{"Window", [](HeadlessOptions& o) { o.failWindow = true; },
                                                          nullptr},
                                           StartupFailure{"Device", [](HeadlessOptions& o) { o.noDevice = true; },
                                                          "DirectXデバイス生成失敗"},
                                           StartupFailure{"Music", [](HeadlessOptions& o) { o.audio = &kNoMixer; },
                                                          "DirectMusicPerformance8の初期化に失敗"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainLoopTest, ErrorBoxTextIsCutAtA127ByteCharacterBoundary) {
  ASSERT_TRUE(game.Start());
  const std::string kanji = "漢";  // two bytes in Shift-JIS
  // Confirms that string literals are compiled as Shift-JIS; in UTF-8 this character would take
  // three bytes and the lengths below would be wrong.
  ASSERT_EQ(kanji.size(), 2u);
  struct Case {
    std::string text, shown;
  } cases[] = {
      {std::string(127, 'a'), std::string(127, 'a')},
      {std::string(200, 'a'), std::string(127, 'a')},
      {std::string(125, 'a') + kanji + "b", std::string(125, 'a') + kanji},
      {std::string(126, 'a') + kanji, std::string(126, 'a')},
  };
  // With 125 letters the two-byte character ends exactly at byte 127 and only the "b" is lost.
  // With 126 it would end at byte 128, so it is dropped whole and 126 bytes remain, not half a
  // character.
  for (const Case& c : cases) ShowError(g_hWnd, "%s", c.text.c_str());
  std::vector<std::string> boxes = game.ErrorBoxes();
  ASSERT_EQ(boxes.size(), std::size(cases));
  for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i], cases[i].shown) << i;
  for (const GameRecord& e : game.Records(RecordKind::Error)) EXPECT_STREQ(e.op, "ERROR");

  // The first box destroyed the window; the others destroy nothing more, and no further frame runs.
  int destroys = 0;
  // strcmp gives 0 for equal strings, so the negation adds one for each "destroy".
  for (const GameRecord& e : game.Records(RecordKind::Window)) destroys += !std::strcmp(e.op, "destroy");
  EXPECT_EQ(destroys, 1);
  EXPECT_EQ(game.RunFrames(5), 0);
  EXPECT_TRUE(game.Ended());
  EXPECT_EQ(game.ExitCode(), 0);
}

}  // namespace
