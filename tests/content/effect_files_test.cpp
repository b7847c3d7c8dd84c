// The generated effects, every one the content manifest names: 16-bit mono WAV at 44.1 kHz that start and
// end at zero, sit at the effects' level, and never jump: no step from one sample to the next stands out from
// the steps around it (a click).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/content_manifest.h"

namespace {

struct Wav {
  int rate = 0, channels = 0, bits = 0;
  std::vector<double> samples;  // -1..1
};

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

bool ReadWav(const std::string& path, Wav* wav) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF") return false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const size_t size = Le(b, at + 4, 4), body = at + 8;
    if (body + size > b.size()) return false;
    if (id == "fmt ") {
      wav->channels = static_cast<int>(Le(b, body + 2, 2));
      wav->rate = static_cast<int>(Le(b, body + 4, 4));
      wav->bits = static_cast<int>(Le(b, body + 14, 2));
    } else if (id == "data" && wav->bits == 16) {
      for (size_t i = 0; i + 1 < size; i += 2)
        wav->samples.push_back(static_cast<int16_t>(Le(b, body + i, 2)) / 32768.0);
    }
    at = body + size + (size & 1);
  }
  return !wav->samples.empty();
}

// The largest ratio of a sample-to-sample step to the largest step within 5 ms on its quieter side; steps
// below 1% of full scale are too small to hear and are not looked at. A step out of silence, into silence
// or across a break in the waveform scores far above a ramped start, a smooth note change or noise.
double WorstStep(const std::vector<double>& x, int rate, size_t* where) {
  const size_t n = x.size(), window = static_cast<size_t>(rate / 200);
  std::vector<double> d(n + 1);
  d[0] = std::fabs(x[0]);
  for (size_t i = 1; i < n; ++i) d[i] = std::fabs(x[i] - x[i - 1]);
  d[n] = std::fabs(x[n - 1]);
  double worst = 0;
  for (size_t i = 0; i <= n; ++i) {
    if (d[i] < 0.01) continue;
    double before = 0, after = 0;
    for (size_t j = i > window ? i - window : 0; j < i; ++j) before = std::max(before, d[j]);
    for (size_t j = i + 1; j <= std::min(n, i + window); ++j) after = std::max(after, d[j]);
    const double ratio = d[i] / std::max(std::min(before, after), 1e-9);
    if (ratio > worst) worst = ratio, *where = i;
  }
  return worst;
}

TEST(EffectFiles, StartAndEndAtZeroAtTheEffectsLevelWithoutAClick) {
  for (const MadeSound& effect : kMadeEffects) {
    SCOPED_TRACE(effect.path);
    Wav wav;
    ASSERT_TRUE(ReadWav(std::string(PELLOX_GAME_DIR) + "/" + effect.path, &wav));
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    double peak = 0;
    for (double v : wav.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GE(peak, 0.35);
    EXPECT_LE(peak, 0.82);
    EXPECT_LT(std::fabs(wav.samples.front()), 0.001);
    EXPECT_LT(std::fabs(wav.samples.back()), 0.001);
    size_t where = 0;
    EXPECT_LT(WorstStep(wav.samples, wav.rate, &where), 2.5) << "at sample " << where;
  }
}

// The detector itself: a tone cut in or out without a ramp clicks, the same tone ramped over 3 ms does not.
TEST(EffectFiles, TheClickDetectorTellsACutFromARamp) {
  constexpr int kRate = 44100;
  std::vector<double> tone(kRate / 10, 0.0);
  for (size_t i = kRate / 50; i < tone.size(); ++i) tone[i] = 0.6 * std::sin(2 * M_PI * 880 * i / kRate + 1.0);
  std::vector<double> ramped = tone;
  for (size_t i = kRate / 50, k = 0; k < kRate * 3 / 1000; ++i, ++k)
    ramped[i] *= 0.5 - 0.5 * std::cos(M_PI * k / (kRate * 3 / 1000));
  for (size_t k = 0; k < kRate * 3 / 1000; ++k)
    ramped[ramped.size() - 1 - k] *= 0.5 - 0.5 * std::cos(M_PI * k / (kRate * 3 / 1000));
  size_t where = 0;
  EXPECT_GT(WorstStep(tone, kRate, &where), 2.5);
  EXPECT_LT(WorstStep(ramped, kRate, &where), 2.5);
}

}  // namespace
