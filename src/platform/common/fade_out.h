// The short fade every sound that stops goes through, so its wave never falls from its level to silence in one
// sample (a click).
#pragma once
#include <cstdint>

// About 5 ms at the mixer's rate: too short to change when a stop is heard, long enough to be no click.
constexpr int kFadeOutFrames = 220;

// Scales interleaved 16-bit frames by a gain that falls by 1/length a frame from left/length; once the fade is
// over (left 0) the frames are silenced. Returns what is left of the fade.
inline int FadeOut(int16_t* samples, int frames, int channels, int left, int length) {
  for (int f = 0; f < frames; ++f) {
    const int gain = left > 0 ? left-- : 0;
    for (int c = 0; c < channels; ++c) {
      int16_t& s = samples[f * channels + c];
      s = static_cast<int16_t>(s * gain / length);
    }
  }
  return left;
}
