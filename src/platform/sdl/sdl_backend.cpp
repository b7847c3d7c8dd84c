// Installs the desktop backend: SDL2 window, events, message boxes, clock and keyboard, the OpenGL device
// (reference device as the last resort), SDL2_mixer sound and the FFmpeg movie.
#include <cstdio>
#include <ctime>

#include "platform/sdl/sdl_internal.h"

namespace {

uint32_t TimeMs() { return static_cast<uint32_t>(SDL_GetTicks64()); }
void Sleep(uint32_t ms) { SDL_Delay(ms); }
int64_t CalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

constexpr ClockBackend kClockBackend = {TimeMs, Sleep, CalendarSeconds};
constexpr FileBackend kFileBackend = {WriteFileAtomicPosix};

}  // namespace

void InstallSdlBackend() {
  // Without video the question box and window fail later and start-up ends; say why here.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
  InstallWindowBackend(SdlWindowBackend());
  InstallClockBackend(&kClockBackend);
  InstallDeviceBackend(SdlDeviceBackend());
  InstallInputBackend(SdlInputBackend());
  InstallFileBackend(&kFileBackend);
  if (const AudioBackend* audio = SdlMixerAudioBackend()) InstallAudioBackend(audio);
  if (const MovieBackend* movie = FfmpegMovieBackend()) InstallMovieBackend(movie);
}
