// The sounds and tunes the game ships: each loads into its slot, and the real path is heard.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/audio_support.h"
#include "platform/backend.h"
#include "platform/common/midi_file.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "support/content_manifest.h"

namespace {

std::string GameFile(const char* file) { return std::string(PELLOX_GAME_DIR) + "/" + file; }

// An unreadable path gives an empty vector, which ReadShape then reports as not ok. The loop
// variable is an int, so a 0xFF byte in the file is not taken for EOF.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

// How a standard MIDI file's tracks end: their end ticks, the ticks per quarter, the first tempo.
struct SmfShape {
  // Absolute tick at which each track's last event falls, in file order.
  std::vector<uint32_t> trackEnds;
  // 500000 microseconds a quarter is MIDI's default of 120 beats a minute and stands when no track
  // sets a tempo. Each tempo event overwrites it, so the last one read is what stays.
  uint32_t division = 0, usPerQuarter = 500000;
  // Set only once every chunk has been walked; the early returns leave it false.
  bool ok = false;
};
// Walks the file on its own, without ReadMidiFile, so the shipped tunes are measured by a second
// reader. It gives up with ok still false on a missing header, on a chunk other than MTrk, or on a
// track that claims more bytes than the file has.
SmfShape ReadShape(const std::vector<uint8_t>& b) {
  SmfShape shape;
  // Big-endian number of n bytes: the division bytes 01 E0 give 1 * 256 + 224 = 480. The caller
  // makes sure the bytes are there.
  auto be = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b[at + i];
    return v;
  };
  if (b.size() < 14 || std::string(b.begin(), b.begin() + 4) != "MThd") return shape;
  shape.division = be(12, 2);
  size_t at = 14;
  while (at + 8 <= b.size()) {
    // The declared length counts only the events, so the chunk's own 8 bytes of tag and length are
    // added.
    const size_t end = at + 8 + be(at + 4, 4);
    if (std::string(b.begin() + at, b.begin() + at + 4) != "MTrk" || end > b.size()) return shape;
    size_t p = at + 8;
    uint32_t tick = 0;
    uint8_t status = 0;
    while (p < end) {
      uint32_t delta = 0;
      // A delta holds seven bits a byte, and a set top bit says another byte follows: 83 60 is 3 *
      // 128 + 96 = 480 ticks.
      do delta = delta << 7 | (b[p] & 0x7F);
      while (b[p++] & 0x80);
      tick += delta;
      // Running status: a byte below 0x80 is already data, so the previous status stays in force
      // and p does not move.
      if (b[p] & 0x80) status = b[p++];
      if (status == 0xFF) {
        const uint8_t type = b[p++];
        const uint32_t len = b[p++];
        // The three bytes are microseconds a quarter: 07 A1 20 is 500000.
        if (type == 0x51) shape.usPerQuarter = be(p, 3);
        p += len;
      } else {
        // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other channel
        // messages two. A wrong count here would put every later delta in the track out of step.
        p += (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
      }
    }
    shape.trackEnds.push_back(tick);
    at = end;
  }
  shape.ok = true;
  return shape;
}

class GameSounds : public ::testing::Test {
 protected:
  // The raw file takes the running test's name, so the tests of this fixture do not write over
  // each other's output. The backend has to be installed before InitMusic, which opens it.
  void SetUp() override {
    raw = std::string(PELLOX_BINARY_DIR) + "/test_audio_" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";
    UseDiskAudio(raw);
    fake::InstallWindow();
    InstallAudioBackend(SdlMixerAudioBackend());
    ASSERT_TRUE(InitMusic());
  }
  // Runs even after a test that has already freed the sounds and closed the music itself, so both
  // calls must bear being made twice.
  void TearDown() override {
    StopAndFreeSounds();
    CloseMusic();
  }
  std::string raw;
};

TEST_F(GameSounds, EveryEffectIsAShortWav) {
  for (const MadeSound& e : kMadeEffects) {
    SCOPED_TRACE(e.path);
    Mix_Chunk* chunk = Mix_LoadWAV(GameFile(e.path).c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    // SDL_mixer converts a chunk to the device's format as it loads it, so alen counts output
    // bytes: 4 a frame for 16-bit stereo. At 44100 frames a second, 17640 bytes are 0.1 s.
    const double seconds = chunk->alen / (44100.0 * 4);
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 1.0);
    Mix_FreeChunk(chunk);
    EXPECT_TRUE(LoadSound(e.slot, GameFile(e.path).c_str(), false));
  }
  EXPECT_TRUE(fake::Texts(RecordKind::Error).empty());
}

TEST_F(GameSounds, EveryTuneIsStandardMidiThatLoopsOnABarLine) {
  for (const MadeSound& t : kMadeTunes) {
    SCOPED_TRACE(t.path);
    // Loaded once straight through SDL_mixer, to ask its type, and freed; the slot then loads the
    // file again by the game's own path.
    Mix_Music* music = Mix_LoadMUS(GameFile(t.path).c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MID);
    Mix_FreeMusic(music);
    EXPECT_TRUE(LoadSound(t.slot, GameFile(t.path).c_str(), true));

    const SmfShape shape = ReadShape(ReadAll(GameFile(t.path)));
    ASSERT_TRUE(shape.ok);
    ASSERT_GE(shape.trackEnds.size(), 5u);  // tempo, melody, harmony, bass, drums at least
    for (uint32_t end : shape.trackEnds) EXPECT_EQ(end, shape.trackEnds[0]) << "every track ends at the loop";
    // A bar is taken as four quarters: at 480 ticks a quarter the end must be a multiple of 1920.
    EXPECT_EQ(shape.trackEnds[0] % (4 * shape.division), 0u) << "the loop falls on a bar line";
    // Ticks to quarters to seconds under a single tempo: 38400 ticks at 480 a quarter are 80
    // quarters, and at 500000 microseconds each that makes 40 s.
    const double seconds = shape.trackEnds[0] / double(shape.division) * shape.usPerQuarter / 1e6;
    EXPECT_GE(seconds, 30);
    EXPECT_LE(seconds, 90);
  }
  EXPECT_TRUE(fake::Texts(RecordKind::Error).empty());
}

// The game's own path, measured on the samples SDL's disk driver wrote.
TEST_F(GameSounds, AnEffectOverTheStageTuneIsHeard) {
  ASSERT_TRUE(LoadSound(MUSIC_STAGE, GameFile("mid/planet.mid").c_str(), true));
  ASSERT_TRUE(LoadSound(SOUND_BLOCK_BOUNCE, GameFile("wav/b_bund.wav").c_str(), false));
  // Bytes in the raw file so far, or 0 while it does not exist.
  auto written = [&] {
    struct stat st = {};
    return stat(raw.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0L;
  };
  PlayMusic(MUSIC_STAGE);  // the first tune may wait for the soundfont to finish loading
  PlayEffect(SOUND_BLOCK_BOUNCE);
  const long before = written();                // output so far, however long the loading took
  const long wanted = before + 44100L * 4 * 8;  // eight more seconds of 16-bit stereo
  // Polls every 5 ms for up to 20 s of waiting. Running out of time does not fail here; the size
  // check after the file is read does.
  for (int waited = 0; waited < 20000 && written() < wanted; waited += 5) SDL_Delay(5);
  PlayEffect(SOUND_BLOCK_BOUNCE);
  // Stopped and closed before the file is read, so that nothing is still being written to it.
  StopAndFreeSounds();
  CloseMusic();

  const std::vector<uint8_t> bytes = ReadAll(raw);
  ASSERT_GE(bytes.size(), static_cast<size_t>(wanted));
  const int16_t* samples = reinterpret_cast<const int16_t*>(bytes.data());
  const size_t count = bytes.size() / 2;
  // From a byte offset to an index of 16-bit samples. What was written before the effect was asked
  // for is left out, and the scan then skips on to the first sample of magnitude 64 or more.
  size_t onset = static_cast<size_t>(before / 2);
  while (onset < count && std::abs(samples[onset]) < 64) ++onset;
  // Five seconds of stereo, 441000 samples, must follow the onset, which also keeps the loops
  // below inside the buffer.
  ASSERT_LT(onset + 44100 * 2 * 5, count) << "the output stays silent";
  int peak = 0;
  for (int second = 0; second < 5; ++second) {
    double sum = 0;
    // One second is 88200 samples, left and right interleaved. Each second is judged alone, so a
    // tune that stops partway cannot hide behind a loud start.
    for (size_t i = onset + second * 88200; i < onset + (second + 1) * 88200; ++i) {
      sum += double(samples[i]) * samples[i];
      peak = std::max(peak, std::abs(int(samples[i])));
    }
    EXPECT_GT(std::sqrt(sum / 88200), 300) << "second " << second;
  }
  EXPECT_LT(peak, 32000) << "the mix clips";
}

// Each tune change as the scenes make it, without a stop in between: the new tune is heard as soon as its own
// first note comes, and the old one is gone at once.
TEST_F(GameSounds, ATuneChangeIsSilentOnlyForWhatTheNewTuneHolds) {
  // All tunes are loaded beforehand, so no loading time falls between a change and its first note.
  for (const MadeSound& t : kMadeTunes) ASSERT_TRUE(LoadSound(t.slot, GameFile(t.path).c_str(), true));
  PlayMusic(MUSIC_STAGE);  // from the stage tune on, as the game plays
  MixCapture capture;
  capture.Start();
  for (const MadeSound& t : kMadeTunes) {
    SCOPED_TRACE(t.path);
    MidiTune tune;
    const std::vector<uint8_t> bytes = ReadAll(GameFile(t.path));
    // Read at 44100 frames a second, the rate the capture's positions are divided by, so both give
    // seconds on the same scale.
    ASSERT_TRUE(ReadMidiFile(bytes.data(), bytes.size(), 44100, &tune, nullptr));
    double firstNote = 0;
    // A note-on with velocity 0 is a note-off in MIDI, so only one with a velocity above 0 counts
    // as the first note.
    for (const MidiEvent& e : tune.events)
      if ((e.status & 0xF0) == 0x90 && e.data2 > 0) {
        firstNote = e.frame / 44100.0;
        break;
      }
    const double changed = capture.Position() / 44100.0;
    PlayMusic(t.slot);
    ASSERT_TRUE(capture.WaitFor(changed + firstNote + 0.5));
    // Steps through the capture 5 ms at a time until a slice reaches an RMS of 30. If none does,
    // heard ends about half a second past the first note and fails the 30 ms allowance below.
    double heard = changed;
    while (heard < changed + firstNote + 0.5 && capture.Rms(heard, heard + 0.005) < 30) heard += 0.005;
    EXPECT_LE(heard - changed, firstNote + 0.03) << "the tune's own first note is at " << firstNote << " s";
  }
  capture.Stop();
}

}  // namespace
