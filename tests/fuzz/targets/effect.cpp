// Fuzzes effects: any bytes as a sound effect, loaded as the sound slots load it (the guarded read and the
// WAV check), which must take exactly what the mixer's loader takes: decoded and converted to the mixer's
// format the way the mixer does it, no larger than the header check promised.
#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/backend.h"
#include "platform/common/sound_file.h"
#include "platform/files.h"
#include "support/fuzz_support.h"

namespace {

const AudioBackend* s_Mixer = nullptr;

// The bytes the mixer's loader ends with for this WAV: SDL's decoder, then its converter; -1 when SDL
// refuses it.
int64_t MixedBySdl(const uint8_t* data, size_t size) {
  SDL_AudioSpec spec;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1, &spec, &samples, &length)) return -1;
  int64_t mixed = -1;
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 2, kMixerRate);
  if (built == 0) {
    mixed = length;
  } else if (built > 0) {
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    cvt.len = static_cast<int>(length / frameBytes * frameBytes);
    // As SDL_calloc gives it the mixer: never empty, so a WAV of no samples converts to no samples.
    std::vector<Uint8> buffer(std::max<size_t>(1, static_cast<size_t>(cvt.len) * cvt.len_mult));
    SDL_memcpy(buffer.data(), samples, cvt.len);
    cvt.buf = buffer.data();
    if (SDL_ConvertAudio(&cvt) == 0) mixed = cvt.len_cvt;
  }
  SDL_FreeWAV(samples);
  return mixed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterFuzzFolder();
  // The mixer itself stays closed: loading only reads and checks the file.
  s_Mixer = SdlMixerAudioBackend();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput("effect.wav", data, size);
  Sound* sound = s_Mixer->load("effect.wav", false);
  std::vector<unsigned char> bytes;
  uint64_t promised = 0;
  const bool fits = ReadWholeFile("effect.wav", FileKind::Sound, bytes) && !bytes.empty() &&
                    WavEffectBytes(bytes.data(), bytes.size(), &promised, nullptr) && promised <= EffectMemoryLimit();
  // Within the bound, the load takes exactly what the mixer's loader takes, and that no larger than promised.
  const int64_t mixed = fits ? MixedBySdl(data, size) : -1;
  FUZZ_CHECK((mixed >= 0) == (sound != nullptr));
  if (sound) s_Mixer->free(sound);
  if (mixed >= 0) FUZZ_CHECK(mixed <= static_cast<int64_t>(promised));
  return 0;
}
