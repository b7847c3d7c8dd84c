// Broken and hostile tunes in the title's place, played by the whole game on the real mixer (SDL's dummy
// driver, in real time): a tune that fails the check is the slot's load failure, one that passes plays,
// and either way the game still ends at once when asked to.
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "shell/frame.h"
#include "support/headless_game.h"

namespace {

using Bytes = std::vector<unsigned char>;
double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

Bytes ShippedTitleTune() {
  std::ifstream in(std::string(PELLOX_GAME_DIR) + "/mid/my.mid", std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
Bytes Cut(Bytes b, size_t n) {
  b.resize(std::min(n, b.size()));
  return b;
}
void Be(Bytes& out, uint32_t v, int n) {
  for (int shift = 8 * (n - 1); shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}
Bytes OneTrack(const Bytes& body, int division = 480) {
  Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
  Be(out, division, 2);
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  Be(out, static_cast<uint32_t>(body.size()), 4);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}
// Every note of every channel struck at once, again and again, never released, in a tune of no length.
Bytes Burst() {
  Bytes body;
  for (int i = 0; i < 60000; ++i) body.insert(body.end(), {0x00, uint8_t(0x90 | (i % 16)), uint8_t(i % 128), 127});
  body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
  return OneTrack(body);
}
// A tempo of one microsecond a quarter: thousands of notes a second.
Bytes Racing() {
  Bytes body = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01};
  for (int i = 0; i < 20000; ++i) body.insert(body.end(), {0x01, 0x90, uint8_t(i % 128), 100});
  body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
  return OneTrack(body, 1);
}

struct Case {
  const char* name;
  Bytes tune;
  bool loads;
};

TEST(BadTunes, NoneHangsTheGameOnTheRealMixer) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const Bytes shipped = ShippedTitleTune();
  ASSERT_GT(shipped.size(), 6000u);
  Bytes longTrack = shipped;
  longTrack[18] = 0x7F;  // the first track claims more than the file holds
  Bytes garbage = Cut(shipped, 22);
  garbage.resize(4000, 0xFF);
  const Case cases[] = {
      {"the title tune cut short", Cut(shipped, 5075), false}, {"only its header", Cut(shipped, 14), false},
      {"a track longer than the file", longTrack, false},      {"a track of 0xFF bytes", garbage, false},
      {"a burst of notes in no time", Burst(), true},          {"a tempo of a microsecond", Racing(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempGameDir dir;
    std::filesystem::remove("mid/my.mid");  // a link into the build: replaced, never written through
    std::ofstream("mid/my.mid", std::ios::binary).write(reinterpret_cast<const char*>(c.tune.data()), c.tune.size());

    HeadlessGame game;
    game.Options().audio = SdlMixerAudioBackend();
    ASSERT_TRUE(game.Start());
    // The game reaches the title seconds after start-up, long after the soundfont has loaded: a tune played
    // straight on the mixer waits for it here.
    Sound* warmUp = SdlMixerAudioBackend()->load("mid/glow.mid", true);
    ASSERT_NE(warmUp, nullptr);
    SdlMixerAudioBackend()->playMusic(warmUp);
    SdlMixerAudioBackend()->stopAll();
    SdlMixerAudioBackend()->free(warmUp);

    g_FrameNo = 0;
    game.RunFrames(c.loads ? 3 : 1);  // the title loads every sound and starts its tune
    if (c.loads) {
      EXPECT_TRUE(game.ErrorBoxes().empty());
      EXPECT_TRUE(game.Running());
      usleep(300 * 1000);  // the audio thread plays it meanwhile
    } else {
      EXPECT_EQ(game.ErrorBoxes(), std::vector<std::string>{"25 音ファイルのロードに失敗"});
    }
    // Closed by the player, or by the error box (the program ends when the loop next turns).
    const double closing = Now();
    game.Close();
    EXPECT_LT(Now() - closing, 1.0);
    EXPECT_TRUE(game.Ended());
    EXPECT_EQ(game.ExitCode(), 0);
  }
}

}  // namespace
