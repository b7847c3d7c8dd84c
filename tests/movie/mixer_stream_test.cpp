// The movie's sound track on the real mixer (SDL's disk driver): what is queued comes out as it went in,
// after what was queued before, and a drop silences what still waits, fading it out rather than cutting it.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"

namespace {

std::vector<int16_t> Tone(int frames, double hz, int level) {
  std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    pcm[2 * i] = static_cast<int16_t>(level * std::sin(2 * M_PI * hz * i / 44100));
    pcm[2 * i + 1] = static_cast<int16_t>(-pcm[2 * i]);
  }
  return pcm;
}

std::vector<int16_t> Samples(const std::string& path) {
  std::vector<int16_t> out;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    int16_t s;
    while (std::fread(&s, sizeof s, 1, f) == 1) out.push_back(s);
    std::fclose(f);
  }
  return out;
}

// Until nothing queued waits, for 10 s at most: the mixer's thread plays it as fast as the machine lets it.
void WaitUntilPlayed() {
  for (int waited = 0; AudioQueueStream(nullptr, 0) > 0 && waited < 10000; waited += 5) SDL_Delay(5);
}

TEST(MixerStream, QueuedSoundIsHeardAsItWasMadeInOrderUntilDropped) {
  const std::string capture =
      std::string(PELLOX_BINARY_DIR) + "/test_movie_mixer_stream_" + std::to_string(::getpid()) + ".raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);  // ms a 1024-frame buffer: faster than real time
  InstallAudioBackend(SdlMixerAudioBackend());
  ASSERT_TRUE(AudioOpen());
  ASSERT_EQ(AudioQueueStream(nullptr, 0), 0) << "a device, with nothing queued";
  const std::vector<int16_t> first = Tone(8820, 440, 9000), second = Tone(8820, 660, 9000);
  // The mixer may take some at once.
  const int waiting = AudioQueueStream(first.data(), 8820);
  EXPECT_GT(waiting, 0);
  EXPECT_LE(waiting, 8820);
  EXPECT_LE(AudioQueueStream(second.data(), 8820), 2 * 8820);
  WaitUntilPlayed();
  EXPECT_EQ(AudioQueueStream(nullptr, 0), 0) << "all of it was heard";
  const std::vector<int16_t> dropped = Tone(441000, 220, 9000);
  AudioQueueStream(dropped.data(), 441000);
  EXPECT_EQ(AudioQueueStream(nullptr, -1), 0);
  // The drop leaves the tone to fade out over the next mix; what the mixer has mixed reaches the file
  // before the device closes.
  WaitUntilPlayed();
  EXPECT_EQ(AudioQueueStream(nullptr, 0), 0) << "the dropped tone faded out and went";
  AudioClose();
  EXPECT_EQ(AudioQueueStream(nullptr, 0), -1) << "no device, no sound";

  const std::vector<int16_t> heard = Samples(capture);
  std::remove(capture.c_str());
  std::vector<int16_t> both(first);
  both.insert(both.end(), second.begin(), second.end());
  // At full level, and nothing else plays: the very samples, one after the other.
  auto at = std::search(heard.begin(), heard.end(), both.begin(), both.end());
  ASSERT_NE(at, heard.end()) << "the two tones, back to back, as queued";
  // The dropped tone stops within a mix or two of the drop, and without a click: no step between samples
  // larger than the tone's own (about 280 at 220 Hz).
  const size_t after = static_cast<size_t>(at - heard.begin()) + both.size();
  size_t loud = 0;
  int step = 0;
  for (size_t i = after; i < heard.size(); ++i) {
    loud += std::abs(heard[i]) > 1000;
    if (i >= after + 2) step = std::max(step, std::abs(heard[i] - heard[i - 2]));  // one channel
  }
  EXPECT_GT(loud, 0u) << "some of the dropped tone was heard";
  EXPECT_LT(loud, 2u * 44100 / 2);
  EXPECT_LT(step, 400);
}

}  // namespace
