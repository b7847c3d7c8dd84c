// Installs the desktop backend: SDL2 window, events, message boxes, clock and keyboard, the OpenGL device
// (reference device as the last resort), SDL2_mixer sound and the FFmpeg movie.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/sdl/sdl_internal.h"

namespace {

uint32_t TimeMs() { return static_cast<uint32_t>(SDL_GetTicks64()); }
void Sleep(uint32_t ms) { SDL_Delay(ms); }
int64_t CalendarSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

constexpr ClockBackend kClockBackend = {TimeMs, Sleep, CalendarSeconds};
constexpr FileBackend kFileBackend = {WriteFileAtomicPosix};

// Whether SDL_VIDEODRIVER (one name or a comma-separated list) names the driver.
bool DriverAskedFor(const char* driver) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (!asked) return false;
  const size_t n = std::strlen(driver);
  for (const char* p = asked; *p;) {
    const char* end = std::strchr(p, ',');
    const size_t len = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (len == n && SDL_strncasecmp(p, driver, n) == 0) return true;
    if (!end) break;
    p = end + 1;
  }
  return false;
}

}  // namespace

void InstallSdlBackend() {
  // The quit signals are ours (sdl_signals.cpp): SDL's own would go unheard while a message box is open.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SdlCatchQuitSignals();
  // Without video the question box and window fail later and start-up ends; say why here.
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
  // With no display SDL falls back to a driver that shows nothing, and the game would run unseen with no way
  // to end it. Those drivers are used only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !DriverAskedFor(driver)) {
    std::fprintf(stderr, "No display found (DISPLAY or WAYLAND_DISPLAY): the game cannot open its window.\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  InstallWindowBackend(SdlWindowBackend());
  InstallClockBackend(&kClockBackend);
  InstallDeviceBackend(SdlDeviceBackend());
  InstallInputBackend(SdlInputBackend());
  InstallFileBackend(&kFileBackend);
  if (const AudioBackend* audio = SdlMixerAudioBackend()) InstallAudioBackend(audio);
  if (const MovieBackend* movie = FfmpegMovieBackend()) InstallMovieBackend(movie);
}

void EndSdlBackend() {
  // A start-up cut short leaves the sound open, with the soundfont perhaps still loading on its thread.
  SdlMixerAudioBackend()->close();
}
