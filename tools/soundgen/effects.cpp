// The effects: short synthesised sounds, 16-bit mono at 44.1 kHz, each shaped for what it marks in the game.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "soundgen.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

using Samples = std::vector<double>;

// Deterministic noise.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (state_ & 0xFFFFFF) / double(0x800000) - 1.0;
  }

 private:
  uint32_t state_;
};

int At(double seconds) { return static_cast<int>(seconds * kRate); }

Samples Silence(double seconds) { return Samples(At(seconds), 0.0); }

// An exponential decay to about -60 dB over `decay` seconds, after an attack of `attack` seconds.
double Envelope(double t, double attack, double decay) {
  if (t < attack) return t / attack;
  return std::exp(-6.9 * (t - attack) / decay);
}

// A tone whose pitch glides from f0 to f1 (exponentially), with harmonics given as (multiple, level) pairs.
void AddTone(Samples& out, double start, double length, double f0, double f1, double level, double attack, double decay,
             const std::vector<std::pair<double, double>>& harmonics = {{1, 1}}, double vibrato = 0,
             double vibratoHz = 0) {
  double phase[8] = {};
  const int first = At(start), count = At(length);
  for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
    const double t = double(i) / kRate, u = t / length;
    double f = f0 * std::pow(f1 / f0, u);
    if (vibrato > 0) f *= 1 + vibrato * std::sin(kTwoPi * vibratoHz * t);
    double v = 0;
    for (size_t h = 0; h < harmonics.size() && h < 8; ++h) {
      phase[h] += kTwoPi * f * harmonics[h].first / kRate;
      v += harmonics[h].second * std::sin(phase[h]);
    }
    out[first + i] += level * Envelope(t, attack, decay) * v;
  }
}

// Noise through a resonant band-pass whose centre glides from c0 to c1 Hz.
void AddNoise(Samples& out, double start, double length, double c0, double c1, double q, double level, double attack,
              double decay, uint32_t seed) {
  Noise noise(seed);
  double low = 0, band = 0;
  const int first = At(start), count = At(length);
  for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
    const double t = double(i) / kRate, u = t / length;
    const double centre = c0 * std::pow(c1 / c0, u);
    const double f = 2 * std::sin(M_PI * std::min(centre, kRate / 6.0) / kRate);
    // Chamberlin state-variable filter.
    const double high = noise.Next() - low - band / q;
    band += f * high;
    low += f * band;
    out[first + i] += level * Envelope(t, attack, decay) * band;
  }
}

// Scales to the peak level, fades the ends (no clicks) and writes a 16-bit mono WAV.
bool Write(const std::string& path, Samples s, double peak) {
  double max = 0;
  for (double v : s) max = std::max(max, std::fabs(v));
  const double gain = max > 0 ? peak / max : 0;
  const int fade = std::min<int>(At(0.004), static_cast<int>(s.size()) / 4);
  std::vector<uint8_t> out;
  auto put16 = [&](uint32_t v) { out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF); };
  auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  tag("RIFF");
  put32(36 + bytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(1);
  put32(kRate);
  put32(kRate * 2);
  put16(2);
  put16(16);
  tag("data");
  put32(bytes);
  for (size_t i = 0; i < s.size(); ++i) {
    double v = s[i] * gain;
    if (static_cast<int>(i) < fade) v *= double(i) / fade;
    if (static_cast<int>(s.size() - 1 - i) < fade) v *= double(s.size() - 1 - i) / fade;
    put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
  }
  return WriteFileBytes(path, out);
}

const std::vector<std::pair<double, double>> kBell = {{1, 1}, {2.76, 0.35}, {5.4, 0.15}, {8.9, 0.06}};
const std::vector<std::pair<double, double>> kWood = {{1, 1}, {2.3, 0.3}, {4.1, 0.1}};
const std::vector<std::pair<double, double>> kSquarish = {{1, 1}, {3, 0.3}, {5, 0.15}, {7, 0.07}};

// A shot placed or taken back: a small soft pip.
Samples Place() {
  Samples s = Silence(0.08);
  AddTone(s, 0, 0.08, 1300, 1700, 1.0, 0.002, 0.05, kWood);
  return s;
}

// The round's shots all placed: a bright rising two-note chime.
Samples Ready() {
  Samples s = Silence(0.45);
  AddTone(s, 0, 0.3, 1046.5, 1046.5, 0.8, 0.003, 0.25, kBell);
  AddTone(s, 0.09, 0.36, 1568, 1568, 1.0, 0.003, 0.32, kBell);
  return s;
}

// A pause-menu item confirmed: a quick upward sweep with a crisp edge.
Samples Confirm() {
  Samples s = Silence(0.2);
  AddTone(s, 0, 0.2, 440, 1320, 1.0, 0.004, 0.16, kSquarish);
  AddNoise(s, 0, 0.05, 4000, 6000, 2, 0.25, 0.001, 0.03, 11);
  return s;
}

// A line: a short falling zap.
Samples Line() {
  Samples s = Silence(0.18);
  AddTone(s, 0, 0.18, 2200, 500, 1.0, 0.002, 0.15, kSquarish);
  return s;
}

// A bomb: a low rumbling burst.
Samples Bomb() {
  Samples s = Silence(0.7);
  AddNoise(s, 0, 0.7, 900, 120, 1.2, 1.0, 0.004, 0.55, 5);
  AddTone(s, 0, 0.5, 110, 45, 0.8, 0.003, 0.4);
  return s;
}

// A ball off a block: a short woody tock.
Samples BlockBounce() {
  Samples s = Silence(0.07);
  AddTone(s, 0, 0.07, 820, 760, 1.0, 0.001, 0.045, kWood);
  AddNoise(s, 0, 0.012, 3000, 3000, 3, 0.3, 0.0005, 0.008, 21);
  return s;
}

// A ball off a wall: a lower, duller knock.
Samples WallBounce() {
  Samples s = Silence(0.09);
  AddTone(s, 0, 0.09, 330, 290, 1.0, 0.001, 0.06, {{1, 1}, {2, 0.25}});
  AddNoise(s, 0, 0.015, 1200, 900, 2, 0.35, 0.0005, 0.012, 31);
  return s;
}

// A block breaks: a crisp crack with a glassy sparkle.
Samples Break() {
  Samples s = Silence(0.25);
  AddNoise(s, 0, 0.25, 5000, 2500, 1.5, 1.0, 0.001, 0.12, 41);
  AddTone(s, 0, 0.2, 2637, 2637, 0.35, 0.001, 0.12, kBell);
  AddTone(s, 0.02, 0.18, 3520, 3520, 0.25, 0.001, 0.1, kBell);
  return s;
}

// The menu turns: a mechanical two-step click.
Samples Mecha() {
  Samples s = Silence(0.16);
  AddNoise(s, 0, 0.03, 2500, 1800, 4, 1.0, 0.0005, 0.02, 51);
  AddTone(s, 0, 0.05, 180, 140, 0.6, 0.001, 0.04);
  AddNoise(s, 0.07, 0.05, 3500, 2600, 4, 0.8, 0.0005, 0.03, 52);
  AddTone(s, 0.07, 0.08, 240, 200, 0.4, 0.001, 0.05);
  return s;
}

// A cursor step: a light, short blip.
Samples Cursor() {
  Samples s = Silence(0.06);
  AddTone(s, 0, 0.06, 1760, 1760, 1.0, 0.001, 0.04, kSquarish);
  return s;
}

// A choice made: a quick rising arpeggio with a shimmering tail.
Samples Decide() {
  Samples s = Silence(0.5);
  const double notes[] = {1046.5, 1318.5, 1568, 2093};
  for (int i = 0; i < 4; ++i) AddTone(s, 0.035 * i, 0.5 - 0.035 * i, notes[i], notes[i], 0.7, 0.002, 0.3, kBell);
  return s;
}

// The doors open: a clunk, then a rising mechanical slide.
Samples DoorsOpen() {
  Samples s = Silence(0.65);
  AddTone(s, 0, 0.12, 120, 90, 1.0, 0.002, 0.09);
  AddNoise(s, 0, 0.04, 1500, 1200, 3, 0.6, 0.001, 0.03, 61);
  AddNoise(s, 0.05, 0.6, 400, 2400, 2.5, 0.6, 0.15, 0.6, 62);
  AddTone(s, 0.05, 0.6, 70, 110, 0.25, 0.1, 0.6, {{1, 1}, {2, 0.5}, {3, 0.25}});
  return s;
}

// The door sign slams and shakes: a heavy thump with a rattle.
Samples DoorsClose() {
  Samples s = Silence(0.45);
  AddTone(s, 0, 0.4, 95, 55, 1.0, 0.002, 0.3);
  AddNoise(s, 0, 0.08, 1800, 700, 2, 0.8, 0.001, 0.06, 71);
  for (int i = 0; i < 4; ++i) AddNoise(s, 0.08 + 0.055 * i, 0.04, 2600, 2200, 5, 0.35 - 0.07 * i, 0.001, 0.025, 72 + i);
  return s;
}

// START on the title: a playful warbling whistle that springs upward.
Samples Start() {
  Samples s = Silence(0.4);
  AddTone(s, 0, 0.16, 700, 1100, 0.9, 0.01, 0.4, {{1, 1}, {2, 0.15}}, 0.03, 22);
  AddTone(s, 0.15, 0.25, 900, 1600, 1.0, 0.01, 0.18, {{1, 1}, {2, 0.15}}, 0.03, 22);
  return s;
}

}  // namespace

bool WriteEffects(const std::string& gameDir) {
  struct Effect {
    const char* file;
    Samples (*make)();
    double peak;
  };
  // Frequent sounds (bounces, cursor) sit lower than the ones that mark a moment.
  const Effect effects[] = {
      {"chg.wav", Place, 0.55},         {"ok.wav", Ready, 0.7},       {"shoot.wav", Confirm, 0.6},
      {"line.wav", Line, 0.6},          {"bom.wav", Bomb, 0.8},       {"b_bund.wav", BlockBounce, 0.45},
      {"w_bund.wav", WallBounce, 0.45}, {"b_lost.wav", Break, 0.6},   {"mecha06.wav", Mecha, 0.6},
      {"cursor05.wav", Cursor, 0.45},   {"shoot22.wav", Decide, 0.7}, {"open.wav", DoorsOpen, 0.7},
      {"close.wav", DoorsClose, 0.8},   {"pyoro62.wav", Start, 0.7},
  };
  bool ok = true;
  for (const Effect& e : effects) ok = Write(gameDir + "/wav/" + e.file, e.make(), e.peak) && ok;
  return ok;
}
