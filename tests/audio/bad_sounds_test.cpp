// Broken and hostile sounds in place of the title tune and the first effect, played by the whole game on the
// real mixer (SDL's dummy driver, in real time) and on the headless backend without it: a sound that fails
// the check (SDL's own limits included) is the slot's load failure, the same on both, with the same reason;
// one that passes plays; and either way the game still ends at once when asked to.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/audio_support.h"
#include "platform/backend.h"
#include "shell/frame.h"
#include "shell/scene_codes.h"
#include "shell/sound_slots.h"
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
void Le(Bytes& out, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back((v >> (8 * i)) & 0xFF);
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
// A WAV of `samples` bytes of a quiet ramp (encoding tag, channels, rate, bits as given), its data chunk
// claiming `claimed` bytes where that is not 0.
Bytes Wav(uint16_t tag, int channels, uint32_t rate, int bits, size_t samples, uint32_t claimed = 0) {
  Bytes out = {'R', 'I', 'F', 'F'};
  Le(out, static_cast<uint32_t>(36 + samples), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0});
  const uint32_t block = channels * bits / 8;
  Le(out, tag, 2);
  Le(out, channels, 2);
  Le(out, rate, 4);
  Le(out, rate * block, 4);
  Le(out, block, 2);
  Le(out, bits, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Le(out, claimed ? claimed : static_cast<uint32_t>(samples), 4);
  for (size_t i = 0; i < samples; ++i) out.push_back(static_cast<unsigned char>(128 + i % 16));
  return out;
}
// A mono Microsoft ADPCM effect of four blocks: its block size, samples a block and coefficient pairs as
// given (the seven standard ones, then zeros), the extension's 16-bit size field as a writer would fill it.
Bytes MsAdpcm(uint16_t block, uint16_t samplesPerBlock, uint16_t coefficients) {
  static constexpr int16_t kStandard[14] = {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232};
  Bytes format;
  Le(format, 2, 2);
  Le(format, 1, 2);
  Le(format, 22050, 4);
  Le(format, 11025, 4);
  Le(format, block, 2);
  Le(format, 4, 2);
  Le(format, static_cast<uint16_t>(4 + 4 * coefficients), 2);
  Le(format, samplesPerBlock, 2);
  Le(format, coefficients, 2);
  for (int i = 0; i < 2 * coefficients; ++i) Le(format, static_cast<uint16_t>(i < 14 ? kStandard[i] : 0), 2);
  const size_t samples = 4 * 256;
  Bytes out = {'R', 'I', 'F', 'F'};
  Le(out, static_cast<uint32_t>(4 + 8 + format.size() + 8 + samples), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Le(out, static_cast<uint32_t>(format.size()), 4);
  out.insert(out.end(), format.begin(), format.end());
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Le(out, static_cast<uint32_t>(samples), 4);
  for (size_t i = 0; i < samples; ++i) out.push_back(static_cast<unsigned char>(i % 256 ? 0x17 * i : 0));
  return out;
}
// Its samples cut off: the header alone, or the header without its data chunk.
Bytes WavWithoutData() { return Cut(Wav(1, 1, 44100, 16, 0), 36); }

struct Case {
  const char* name;
  const char* file;  // the game's file it stands in for
  Bytes bytes;
  bool loads;
  const char* why = nullptr;  // where given, the reason both must give
};

// What the game did with the file at the title, which loads every sound and starts its tune.
struct Outcome {
  std::vector<std::string> boxes, said;  // the error boxes; the debugger lines naming the file
  bool ranOn = false;
  double closing = 0;  // seconds from the close to the end
  int exitCode = -1;
};

Outcome PlayTitle(const Case& c, const AudioBackend* mixer) {
  TempGameDir dir;
  std::filesystem::remove(c.file);  // a link into the build: replaced, never written through
  std::ofstream(c.file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());

  HeadlessGame game;
  game.Options().audio = mixer;
  Outcome out;
  if (!game.Start()) return out;
  if (mixer) {
    // The game reaches the title seconds after start-up, long after the soundfont has loaded: a tune played
    // straight on the mixer waits for it here.
    Sound* warmUp = mixer->load("mid/glow.mid", true);
    EXPECT_NE(warmUp, nullptr);
    mixer->playMusic(warmUp);
    mixer->stopAll();
    mixer->free(warmUp);
  }
  g_FrameNo = SCENE_TITLE;
  game.RunFrames(c.loads ? 3 : 1);
  out.ranOn = game.Running();
  if (out.ranOn && mixer) {
    // The mixer's thread plays it a while, however busy the machine is.
    MixCapture capture;
    capture.Start();
    EXPECT_TRUE(capture.WaitFor(0.3)) << "the mixer stopped playing";
    capture.Stop();
  }
  out.boxes = game.ErrorBoxes();
  for (const std::string& line : game.DebugLines())
    if (line.find(c.file) != std::string::npos) out.said.push_back(line);
  // Closed by the player, or by the error box (the program ends when the loop next turns).
  const double closing = Now();
  game.Close();
  out.closing = Now() - closing;
  out.exitCode = game.Ended() ? game.ExitCode() : -1;
  return out;
}

TEST(BadSounds, FailAsTheRealMixerDoesWithOrWithoutItAndNeverHoldTheGame) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const Bytes shipped = ShippedTitleTune();
  ASSERT_GT(shipped.size(), 6000u);
  Bytes longTrack = shipped;
  longTrack[18] = 0x7F;  // the first track claims more than the file holds
  Bytes garbage = Cut(shipped, 22);
  garbage.resize(4000, 0xFF);
  // 8-bit mono at 100 Hz grows 1764-fold in the mixer's 16-bit stereo at 44.1 kHz: 9,511 bytes of samples
  // come to the 16 MiB an effect may take.
  const Case cases[] = {
      {"the title tune cut short", "mid/my.mid", Cut(shipped, 5075), false},
      {"only its header", "mid/my.mid", Cut(shipped, 14), false},
      {"a track longer than the file", "mid/my.mid", longTrack, false},
      {"a track of 0xFF bytes", "mid/my.mid", garbage, false},
      {"a burst of notes in no time", "mid/my.mid", Burst(), true},
      {"a tempo of a microsecond", "mid/my.mid", Racing(), true},
      {"an effect past its bound once converted", "wav/chg.wav", Wav(1, 1, 100, 8, 9600), false},
      {"an effect just within it", "wav/chg.wav", Wav(1, 1, 100, 8, 9500), true},
      {"a sample rate of 1 Hz", "wav/chg.wav", Wav(1, 2, 1, 16, 400), false},
      {"400 bytes of samples claiming 4 GB", "wav/chg.wav", Wav(1, 1, 44100, 16, 400, 0xFFFFFFFF), false},
      {"an effect without samples", "wav/chg.wav", WavWithoutData(), false},
      {"an effect cut inside its format", "wav/chg.wav", Cut(Wav(1, 1, 44100, 16, 100), 30), false},
      {"an encoding the mixer does not decode", "wav/chg.wav", Wav(0x55, 1, 44100, 16, 100), false},
      // Past SDL's own limits, which the mixer's loader keeps.
      {"a sample rate of 4,000,000,000", "wav/chg.wav", Wav(1, 1, 4000000000u, 16, 400), false,
       "Sample rate exceeds limit of 2147483647"},
      {"a sample rate of 0xFFFFFFFF", "wav/chg.wav", Wav(1, 1, 0xFFFFFFFFu, 16, 400), false,
       "Sample rate exceeds limit of 2147483647"},
      {"an MS ADPCM effect", "wav/chg.wav", MsAdpcm(256, 500, 7), true},
      {"MS ADPCM in blocks of one byte", "wav/chg.wav", MsAdpcm(1, 500, 7), false,
       "Invalid MS ADPCM block size (nBlockAlign)"},
      {"MS ADPCM with 65,535 coefficient pairs", "wav/chg.wav", MsAdpcm(256, 500, 65535), false,
       "Invalid MS ADPCM format header (too small)"},
      {"MS ADPCM with 65,535 samples a block", "wav/chg.wav", MsAdpcm(256, 65535, 7), false,
       "Invalid number of samples per MS ADPCM block (wSamplesPerBlock)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome real = PlayTitle(c, SdlMixerAudioBackend());
    const Outcome headless = PlayTitle(c, nullptr);
    for (const Outcome* o : {&real, &headless}) {
      SCOPED_TRACE(o == &real ? "on the real mixer" : "headless, without it");
      if (c.loads) {
        EXPECT_TRUE(o->boxes.empty());
        EXPECT_TRUE(o->ranOn);
      } else {
        EXPECT_EQ(o->boxes, std::vector<std::string>{SoundLoadFailed(c.file[0] == 'm' ? MUSIC_TITLE : SOUND_SHOT)});
      }
      // These files once held the game 19 s and more; the close takes well under a second on an idle
      // machine, and the bound leaves room for one as loaded as make test's lanes make it.
      EXPECT_LT(o->closing, 5.0);
      EXPECT_EQ(o->exitCode, 0);
    }
    EXPECT_EQ(headless.said, real.said);
    if (c.why) {
      EXPECT_EQ(real.said, std::vector<std::string>{"audio: " + std::string(c.file) + " (" + c.why + ")\n"});
    }
  }
}

}  // namespace
