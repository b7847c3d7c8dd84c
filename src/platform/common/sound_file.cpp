// Sound files checked before any backend takes them: what a WAV takes in the mixer is known from its header,
// so a small file that would grow to gigabytes is refused before anything is made of it; one within that
// bound then goes through the mixer's own loader, so every backend refuses what the mixer refuses.
#include "platform/common/sound_file.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/debug.h"
#include "platform/files.h"

namespace {

uint32_t Le(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

bool Fail(const char** why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// The encodings the mixer decodes, each with the one sample width it takes. PCM-like ones hold whole frames
// of channels times width; the ADPCM ones pack a frame into less than that.
struct Encoding {
  uint16_t tag;
  uint16_t bits[4];  // the widths allowed, 0 for none
  bool wholeFrames;  // the block holds exactly one frame of channels times width
};
constexpr Encoding kEncodings[] = {
    {0x0001, {8, 16, 24, 32}, true},  // PCM
    {0x0002, {4}, false},             // Microsoft ADPCM
    {0x0003, {32}, true},             // IEEE float
    {0x0006, {8}, true},              // A-law
    {0x0007, {8}, true},              // mu-law
    {0x0011, {4}, false},             // IMA ADPCM
};
constexpr uint16_t kExtensible = 0xFFFE;
// The sub-format of an extensible WAV: the encoding's tag, then the same 14 bytes for every standard one.
constexpr unsigned char kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr uint32_t kMaxChannels = 8;  // the most the mixer converts

}  // namespace

size_t EffectMemoryLimit() { return FileSizeLimit(FileKind::Sound); }

bool WavEffectBytes(const unsigned char* data, size_t size, uint64_t* bytes, const char** why) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(why, "not a WAV file");
  // The first format chunk and the first data chunk count, as for the mixer; the samples are what the
  // file holds of the data chunk.
  const unsigned char* format = nullptr;
  uint64_t formatBytes = 0, sampleBytes = 0, declaredBytes = 0;
  bool samples = false;
  for (uint64_t at = 12; at + 8 <= size && !(format && samples);) {
    const uint64_t length = Le(data + at + 4, 4), body = at + 8;
    const uint64_t held = length < size - body ? length : size - body;
    if (std::memcmp(data + at, "fmt ", 4) == 0 && !format) {
      if (samples) return Fail(why, "its format comes after its samples");
      format = data + body;
      formatBytes = held;
    } else if (std::memcmp(data + at, "data", 4) == 0 && !samples) {
      samples = true;
      sampleBytes = held;
      declaredBytes = length;
    }
    at = body + length + (length & 1);
  }
  if (!format) return Fail(why, "no format chunk");
  if (formatBytes < 16) return Fail(why, "a format chunk too short");
  if (!samples) return Fail(why, "no data chunk");

  uint32_t tag = Le(format, 2);
  const uint32_t channels = Le(format + 2, 2), rate = Le(format + 4, 4), blockAlign = Le(format + 12, 2),
                 bits = Le(format + 14, 2);
  if (tag == kExtensible) {
    if (formatBytes < 40 || std::memcmp(format + 26, kSubFormatTail, sizeof kSubFormatTail) != 0)
      return Fail(why, "an extensible format of no known encoding");
    tag = Le(format + 24, 2);
  }
  const Encoding* encoding = nullptr;
  for (const Encoding& e : kEncodings)
    if (e.tag == tag) encoding = &e;
  if (!encoding) return Fail(why, "an encoding the mixer does not decode");
  if (channels == 0 || channels > kMaxChannels) return Fail(why, "no channels or too many");
  if (rate == 0) return Fail(why, "a sample rate of 0");
  bool widthFits = false;
  for (uint16_t b : encoding->bits) widthFits = widthFits || (b != 0 && b == bits);
  if (!widthFits) return Fail(why, "a sample width its encoding does not have");
  if (encoding->wholeFrames && blockAlign != channels * bits / 8) return Fail(why, "a block size that is no frame");

  // No encoding the mixer decodes holds a frame in fewer bits than its width times its channels, so this
  // many frames at most come out of the samples; resampled to the mixer's rate, rounded up.
  const uint64_t frames = sampleBytes * 8 / (uint64_t(bits) * channels);
  const uint64_t mixedBytes = (frames * kMixerRate + rate - 1) / rate * kMixerFrameBytes;
  // The mixer first takes room for the samples as long as the header says they are, whatever the file holds.
  *bytes = mixedBytes > declaredBytes ? mixedBytes : declaredBytes;
  return true;
}

bool MixerDecodesWav(const unsigned char* data, size_t size, const char** why) {
  // As the mixer loads an effect: SDL's WAV decoder, then its converter to the mixer's format. Its limits
  // (the sample rate, the ADPCM blocks and coefficients, a fact chunk, ...) are SDL's, with SDL's reasons.
  if (size > size_t(INT32_MAX)) return Fail(why, "more than an effect may take in the mixer");
  SDL_AudioSpec spec;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, &spec, &samples, &length))
    return Fail(why, SDL_GetError());
  SDL_FreeWAV(samples);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kMixerRate) < 0)
    return Fail(why, SDL_GetError());
  return true;
}

bool ReadSoundFile(const char* path, bool isMidi, std::vector<unsigned char>* bytes, MidiTune* tune) {
  if (!ReadWholeFile(path, isMidi ? FileKind::Tune : FileKind::Sound, *bytes) || bytes->empty()) {
    SayAudio(path, "cannot be read");
    return false;
  }
  const char* why = nullptr;
  uint64_t effectBytes = 0;
  if (isMidi ? !ReadMidiFile(bytes->data(), bytes->size(), kMixerRate, tune, &why)
             : !WavEffectBytes(bytes->data(), bytes->size(), &effectBytes, &why)) {
    SayAudio(path, why);
    return false;
  }
  if (!isMidi && effectBytes > EffectMemoryLimit()) {
    SayAudio(path, "more than an effect may take in the mixer");
    return false;
  }
  if (!isMidi && !MixerDecodesWav(bytes->data(), bytes->size(), &why)) {
    SayAudio(path, why);
    return false;
  }
  return true;
}

void SayAudio(const char* what, const char* why) {
  char line[512];
  std::snprintf(line, sizeof line, "audio: %s (%s)\n", what, why);
  PlatformDebugOutput(line);
}
