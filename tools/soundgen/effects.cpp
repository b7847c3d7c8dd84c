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

// A half-cosine ramp from 0 to 1 over `length` seconds: no corner at either end, so no click.
double Ramp(double t, double length) {
  if (t >= length) return 1;
  if (t <= 0) return 0;
  return 0.5 - 0.5 * std::cos(M_PI * t / length);
}

// Every voice rises over `attack`, decays exponentially to about -60 dB over `decay`, and fades out over
// its last `release` seconds, so it starts and stops at zero whatever it is mixed with.
struct Shape {
  double attack = 0.004, decay = 0.1, release = 0.01;
};
constexpr double kMinAttack = 0.003, kMinRelease = 0.006;

double Envelope(double t, double length, const Shape& e) {
  const double attack = std::max(e.attack, kMinAttack);
  const double release = std::min(std::max(e.release, kMinRelease), length / 3);
  const double fall = t < attack ? 1 : std::exp(-6.9 * (t - attack) / e.decay);
  return Ramp(t, attack) * fall * Ramp(length - t, release);
}

using Partials = std::vector<std::pair<double, double>>;  // (multiple of the pitch, level)

// A tone whose pitch glides from f0 to f1 (exponentially). Each partial keeps its own running phase, so a
// glide or vibrato never breaks the waveform; partials fade out smoothly as they near the top of the band.
void AddTone(Samples& out, double start, double length, double f0, double f1, double level, const Shape& shape,
             const Partials& partials = {{1, 1}}, double vibrato = 0, double vibratoHz = 0) {
  std::vector<double> phase(partials.size(), 0.0);
  const int first = At(start), count = At(length);
  for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
    const double t = double(i) / kRate, u = t / length;
    double f = f0 * std::pow(f1 / f0, u);
    if (vibrato > 0) f *= 1 + vibrato * std::sin(kTwoPi * vibratoHz * t);
    double v = 0;
    for (size_t h = 0; h < partials.size(); ++h) {
      const double fh = f * partials[h].first;
      phase[h] = std::fmod(phase[h] + kTwoPi * fh / kRate, kTwoPi);
      const double band = std::clamp((15000 - fh) / 4000, 0.0, 1.0);
      v += partials[h].second * band * std::sin(phase[h]);
    }
    out[first + i] += level * Envelope(t, length, shape) * v;
  }
}

// Noise through a resonant band-pass whose centre glides from c0 to c1 Hz.
void AddNoise(Samples& out, double start, double length, double c0, double c1, double q, double level,
              const Shape& shape, uint32_t seed) {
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
    out[first + i] += level * Envelope(t, length, shape) * band;
  }
}

// Scales to the peak level and writes a 16-bit mono WAV. The voices already start and end at zero; the
// short fades at the file's ends only guard against rounding.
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
    if (static_cast<int>(i) < fade) v *= Ramp(double(i) / fade, 1);
    if (static_cast<int>(s.size() - 1 - i) < fade) v *= Ramp(double(s.size() - 1 - i) / fade, 1);
    put16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
  }
  return WriteFileBytes(path, out);
}

const Partials kBell = {{1, 1}, {2.76, 0.3}, {5.4, 0.12}, {8.9, 0.04}};
const Partials kMarimba = {{1, 1}, {3.93, 0.22}, {9.2, 0.05}};
const Partials kWood = {{1, 1}, {2.3, 0.3}, {4.1, 0.1}};
const Partials kSquarish = {{1, 1}, {3, 0.3}, {5, 0.15}, {7, 0.07}};
const Partials kMetal = {{1, 1}, {2.41, 0.55}, {3.87, 0.3}, {5.1, 0.15}};

// A shot placed or taken back: a soft marimba pop, short enough to repeat quickly.
Samples Place() {
  Samples s = Silence(0.16);
  AddTone(s, 0, 0.16, 988, 940, 1.0, {0.003, 0.07, 0.02}, kMarimba);
  AddTone(s, 0, 0.1, 494, 470, 0.3, {0.003, 0.04, 0.02});
  return s;
}

// The round's shots all placed: a bright rising two-note chime with a sparkle on top.
Samples Ready() {
  Samples s = Silence(0.65);
  AddTone(s, 0, 0.4, 1046.5, 1046.5, 0.75, {0.004, 0.3, 0.04}, kBell);
  AddTone(s, 0.09, 0.56, 1568, 1568, 1.0, {0.004, 0.38, 0.06}, kBell);
  AddTone(s, 0.12, 0.4, 3136, 3136, 0.18, {0.006, 0.22, 0.05});
  return s;
}

// A pause-menu item confirmed: a quick upward sweep with an airy edge.
Samples Confirm() {
  Samples s = Silence(0.3);
  AddTone(s, 0, 0.3, 520, 1560, 1.0, {0.006, 0.2, 0.04}, kSquarish);
  AddNoise(s, 0, 0.12, 3000, 7000, 2, 0.2, {0.01, 0.08, 0.03}, 11);
  return s;
}

// A line (never played): a short falling zap.
Samples Line() {
  Samples s = Silence(0.2);
  AddTone(s, 0, 0.2, 2200, 500, 1.0, {0.004, 0.15, 0.03}, kSquarish);
  return s;
}

// A bomb (never played): a low rumbling burst.
Samples Bomb() {
  Samples s = Silence(0.7);
  AddNoise(s, 0, 0.7, 900, 120, 1.2, 1.0, {0.005, 0.55, 0.05}, 5);
  AddTone(s, 0, 0.5, 110, 45, 0.8, {0.005, 0.4, 0.05});
  return s;
}

// A ball off a block: a short, bright wooden tock.
Samples BlockBounce() {
  Samples s = Silence(0.11);
  AddTone(s, 0, 0.11, 1046, 980, 1.0, {0.003, 0.045, 0.02}, kWood);
  AddNoise(s, 0, 0.03, 2600, 2600, 3, 0.25, {0.003, 0.012, 0.01}, 21);
  return s;
}

// A ball off a wall or lost at the edge: a lower, duller thunk.
Samples WallBounce() {
  Samples s = Silence(0.14);
  AddTone(s, 0, 0.14, 392, 330, 1.0, {0.003, 0.065, 0.025}, {{1, 1}, {2, 0.3}, {3, 0.1}});
  AddNoise(s, 0, 0.04, 900, 700, 2, 0.3, {0.003, 0.016, 0.01}, 31);
  return s;
}

// A block breaks (also the pause cursor): a crack with glass shards ringing after it.
Samples Break() {
  Samples s = Silence(0.36);
  AddNoise(s, 0, 0.2, 5000, 2200, 1.2, 1.0, {0.003, 0.08, 0.04}, 41);
  AddTone(s, 0, 0.12, 220, 180, 0.35, {0.003, 0.05, 0.03});
  const double shards[3][3] = {{0, 2637, 0.35}, {0.025, 3520, 0.28}, {0.05, 4186, 0.2}};
  for (const auto& k : shards) AddTone(s, k[0], 0.31 - k[0], k[1], k[1], k[2], {0.003, 0.15, 0.05}, kBell);
  return s;
}

// The menu turns (also the options cursor and the stage-select rows): a ratchet over a short servo whirr.
Samples Mecha() {
  Samples s = Silence(0.3);
  for (int i = 0; i < 3; ++i)
    AddNoise(s, 0.06 * i, 0.05, 3200 - 400 * i, 2400 - 300 * i, 5, 1.0 - 0.2 * i, {0.003, 0.016, 0.015}, 51 + i);
  AddTone(s, 0, 0.3, 160, 250, 0.35, {0.02, 0.25, 0.06}, {{1, 1}, {2, 0.5}, {3, 0.3}});
  return s;
}

// A light step (an option flips, the stage-select row slides): two quick rising ticks.
Samples Cursor() {
  Samples s = Silence(0.1);
  AddTone(s, 0, 0.06, 1568, 1568, 0.8, {0.003, 0.025, 0.015}, {{1, 1}, {2, 0.15}});
  AddTone(s, 0.035, 0.065, 2093, 2093, 1.0, {0.003, 0.03, 0.015}, {{1, 1}, {2, 0.15}});
  return s;
}

// A choice made: a rising arpeggio with a shimmering tail over a soft low swell.
Samples Decide() {
  Samples s = Silence(0.72);
  const double notes[] = {1046.5, 1318.5, 1568, 2093};
  for (int i = 0; i < 4; ++i) {
    AddTone(s, 0.04 * i, 0.72 - 0.04 * i, notes[i], notes[i], 0.7, {0.004, 0.34, 0.08}, kBell);
    AddTone(s, 0.04 * i, 0.72 - 0.04 * i, notes[i] * 1.003, notes[i] * 1.003, 0.2, {0.01, 0.4, 0.08});
  }
  AddTone(s, 0, 0.3, 262, 262, 0.3, {0.008, 0.16, 0.05});
  return s;
}

// The doors open: a latch clunk, then a pneumatic slide that rises as they part.
Samples DoorsOpen() {
  Samples s = Silence(0.8);
  AddTone(s, 0, 0.16, 110, 80, 1.0, {0.004, 0.08, 0.03});
  AddNoise(s, 0, 0.06, 1400, 1100, 3, 0.6, {0.003, 0.03, 0.02}, 61);
  AddNoise(s, 0.05, 0.75, 600, 3000, 1.5, 0.6, {0.12, 0.5, 0.12}, 62);
  AddTone(s, 0.05, 0.75, 70, 140, 0.25, {0.1, 0.6, 0.12}, {{1, 1}, {2, 0.5}, {3, 0.25}});
  return s;
}

// The doors slam shut (after a clear or a miss) and the sign shakes: a heavy thump, a metal ring, a rattle.
Samples DoorsClose() {
  Samples s = Silence(0.6);
  AddTone(s, 0, 0.5, 90, 50, 1.0, {0.004, 0.28, 0.06});
  AddNoise(s, 0, 0.12, 1600, 600, 2, 0.8, {0.003, 0.05, 0.03}, 71);
  AddTone(s, 0.005, 0.5, 420, 410, 0.25, {0.004, 0.3, 0.08}, kMetal);
  for (int i = 0; i < 4; ++i)
    AddNoise(s, 0.08 + 0.055 * i, 0.05, 2600, 2200, 5, 0.35 - 0.07 * i, {0.003, 0.02, 0.015}, 72 + i);
  return s;
}

// START on the title: a playful warbling whistle that springs upward.
Samples Start() {
  Samples s = Silence(0.42);
  AddTone(s, 0, 0.18, 700, 1100, 0.9, {0.01, 0.4, 0.03}, {{1, 1}, {2, 0.15}}, 0.03, 22);
  AddTone(s, 0.15, 0.27, 900, 1600, 1.0, {0.01, 0.18, 0.05}, {{1, 1}, {2, 0.15}}, 0.03, 22);
  return s;
}

}  // namespace

bool WriteEffects(const std::string& gameDir) {
  struct Effect {
    const char* file;
    Samples (*make)();
    double peak;
  };
  const Effect effects[] = {
#define EFFECT(slot, number, file, synthesis, peak) {file, synthesis, peak},
#include "shell/content_manifest.def"
  };
  bool ok = true;
  for (const Effect& e : effects) ok = Write(gameDir + "/" + e.file, e.make(), e.peak) && ok;
  return ok;
}
