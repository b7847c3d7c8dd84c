/*
 * Builds small WAV and MIDI files byte by byte and measures what the mixer makes of them. The
 * mixer's thread hands each finished buffer to a callback, which stores the left channel and
 * counts frames; the capture methods then read that store from the test's thread under a lock. The
 * store belongs to the file, not to a MixCapture object, so two captures at once would share it.
 * The fixture picks the audio driver before the mixer opens and starts capturing only after that.
 */
#include "audio/audio_support.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/backend.h"
#include "shell/sound.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// High byte first, as MIDI chunk lengths are stored; the WAV fields use the low-byte-first writers
// above.
void PutBE32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}
// Seven bits a byte, highest group first, the top bit set on all but the last: 960 is 7 * 128 + 64
// and becomes 0x87 0x40. Zero still gives one byte, and five bytes hold any 32-bit value.
void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = v & 0x7F;
    v >>= 7;
  } while (v);
  while (n--) out.push_back(bytes[n] | (n ? 0x80 : 0));
}
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

constexpr int kRate = 44100;
// Two minutes, 5,292,000 frames; later frames are counted but not stored.
constexpr size_t kMaxFrames = kRate * 120;
std::mutex s_Lock;
std::vector<int16_t> s_Left;
std::atomic<int64_t> s_Frames{0};

// A frame is two 16-bit samples, four bytes, with the left one first. The count is raised after
// the samples are stored, so a reader that sees it can find them, up to the cap.
void PostMix(void*, Uint8* stream, int len) {
  const int16_t* samples = reinterpret_cast<const int16_t*>(stream);
  int frames = len / 4;
  std::lock_guard<std::mutex> hold(s_Lock);
  for (int i = 0; i < frames && s_Left.size() < kMaxFrames; ++i) s_Left.push_back(samples[i * 2]);
  s_Frames += frames;
}

void WriteMonoWav(const std::string& path, int rate, const std::vector<int16_t>& samples) {
  const int count = static_cast<int>(samples.size());
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own first 8 bytes: 100 samples give 36 + 200 = 236 in a file of
  // 244.
  Put32(out, 36 + count * 2);
  for (char c : std::string("WAVEfmt ")) out.push_back(c);
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, 1);
  Put32(out, rate);
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  for (char c : std::string("data")) out.push_back(c);
  Put32(out, count * 2);
  for (int16_t sample : samples) Put16(out, static_cast<uint16_t>(sample));
  WriteFile(path, out);
}

}  // namespace

std::string Scratch(const std::string& suffix) {
  return std::string(PELLOX_BINARY_DIR) + "/test_audio_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
}

// The amplitude is a fraction of full scale, so 0.5 peaks near 16383; above 1 the samples would
// not fit 16 bits.
void WriteToneWav(const std::string& path, double hz, double seconds, double amplitude) {
  const int rate = 22050;
  std::vector<int16_t> samples(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(amplitude * 32767 * std::sin(2 * M_PI * hz * double(i) / rate));
  WriteMonoWav(path, rate, samples);
}

void WriteLevelWav(const std::string& path, double seconds, int level) {
  WriteMonoWav(path, kRate, std::vector<int16_t>(static_cast<size_t>(seconds * kRate), static_cast<int16_t>(level)));
}

void WriteNoteMidi(const std::string& path, int program, int note, double seconds, double rest, double lead) {
  // 480 ticks a quarter, two quarters a second
  std::vector<uint8_t> track = {0x00, 0xC0, static_cast<uint8_t>(program)};
  // Each event is preceded by its wait in ticks, 960 to the second: a lead of 0.5 writes 480.
  PutVarLen(track, static_cast<uint32_t>(lead * 960));
  track.insert(track.end(), {0x90, static_cast<uint8_t>(note), 100});
  PutVarLen(track, static_cast<uint32_t>(seconds * 960));
  track.insert(track.end(), {0x80, static_cast<uint8_t>(note), 0});
  PutVarLen(track, static_cast<uint32_t>(rest * 960));
  track.insert(track.end(), {0xFF, 0x2F, 0x00});
  // Format 0 with one track; the division 0x01E0 is the 480 ticks a quarter.
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  PutBE32(out, static_cast<uint32_t>(track.size()));
  out.insert(out.end(), track.begin(), track.end());
  WriteFile(path, out);
}

// Call before the mixer opens, since SDL reads these variables as it opens the audio device.
void UseDiskAudio(const std::string& rawFile) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "2", 1);  // ms a 1024-frame buffer: about ten times real time
}

void MixCapture::Start() {
  Mix_SetPostMix(PostMix, nullptr);
  // Holding the audio lock keeps the callback out, so the samples and the count restart together
  // between two buffers. The callback also runs under that lock before taking s_Lock, so both
  // sides lock in the same order.
  SDL_LockAudio();
  {
    std::lock_guard<std::mutex> hold(s_Lock);
    s_Left.clear();
    // Room for the whole capture is taken now, so the callback does not have to reallocate while
    // it mixes.
    s_Left.reserve(kMaxFrames);
    s_Frames = 0;
  }
  SDL_UnlockAudio();
}

bool MixCapture::WaitFor(double seconds) {
  const int64_t frames = static_cast<int64_t>(seconds * kRate);
  // Only the requested delays are counted, 15,000 of 2 ms, so the time-out is at least about 30
  // seconds.
  for (int waited = 0; waited < 30000; waited += 2) {
    if (s_Frames >= frames) return true;
    SDL_Delay(2);
  }
  return false;
}

int64_t MixCapture::Position() { return s_Frames; }

double MixCapture::Rms(double from, double to) {
  std::lock_guard<std::mutex> hold(s_Lock);
  // The end is cut to what is captured; an empty range gives 0 instead of a division by zero.
  size_t a = static_cast<size_t>(from * kRate), b = std::min(s_Left.size(), static_cast<size_t>(to * kRate));
  if (b <= a) return 0;
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += double(s_Left[i]) * s_Left[i];
  return std::sqrt(sum / double(b - a));
}

double MixCapture::Tone(double hz, double from, double to) {
  std::lock_guard<std::mutex> hold(s_Lock);
  size_t a = static_cast<size_t>(from * kRate), b = std::min(s_Left.size(), static_cast<size_t>(to * kRate));
  if (b <= a) return 0;
  const double w = 2 * M_PI * hz / kRate, c = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (size_t i = a; i < b; ++i) {
    double s0 = s_Left[i] + c * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  double power = s1 * s1 + s2 * s2 - c * s1 * s2;
  // A sine of amplitude A over N samples gives a magnitude near A * N / 2, hence the 2 / N. The
  // max guards the root against a power rounded just below zero.
  return 2 * std::sqrt(std::max(power, 0.0)) / double(b - a);  // amplitude of that sine
}

std::vector<int16_t> MixCapture::Samples(int64_t from, int64_t to) {
  std::lock_guard<std::mutex> hold(s_Lock);
  const size_t a = static_cast<size_t>(std::max<int64_t>(from, 0)),
               b = std::min(s_Left.size(), static_cast<size_t>(to));
  return a < b ? std::vector<int16_t>(s_Left.begin() + a, s_Left.begin() + b) : std::vector<int16_t>();
}

// The samples stay stored, so they can still be measured after this.
void MixCapture::Stop() { Mix_SetPostMix(nullptr, nullptr); }

void RealMixerTest::SetUp() {
  UseDiskAudio(Scratch(".raw"));
  fake::InstallWindow();
  InstallAudioBackend(SdlMixerAudioBackend());
  ASSERT_TRUE(InitMusic());
  const std::vector<std::string> said = fake::Texts(RecordKind::Debug);
  // The message is evaluated only on failure, so said[0] is not read from an empty list.
  ASSERT_TRUE(said.empty()) << said[0];
  capture.Start();
}

// GoogleTest runs this even when SetUp stopped at a failed assertion. The sounds are freed while
// the mixer is still open, then it is closed.
void RealMixerTest::TearDown() {
  capture.Stop();
  StopAndFreeSounds();
  CloseMusic();
}
