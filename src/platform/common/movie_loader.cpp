// The movie service as the program sees it: the file is opened through the reading guard, and the FFmpeg
// decoder module is loaded the first time a movie opens, so no process pays for FFmpeg until it plays one.
#include <dlfcn.h>

#include <cstdio>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/ffmpeg/movie_module.h"
#include "platform/files.h"

namespace {

const MovieHost kHost = {PlatformTimeMs, DevicePresentImage, PlatformDebugOutput, AudioQueueStream};
const MovieDecoder* s_Decoder = nullptr;

void Say(const char* path, const char* what) {
  char line[768];
  std::snprintf(line, sizeof line, "movie: %s: %s\n", path, what);
  PlatformDebugOutput(line);
}

// Found like one of the program's own libraries: through its run path, which is the program's folder.
// Once loaded it stays for the rest of the run; a module that cannot be used is tried again next time.
const MovieDecoder* Decoder() {
  if (s_Decoder) return s_Decoder;
  void* module = dlopen(kMovieModuleFile, RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    Say(kMovieModuleFile, why ? why : "cannot be loaded");
    return nullptr;
  }
  auto entry = reinterpret_cast<MovieModuleEntry>(dlsym(module, kMovieModuleEntry));
  s_Decoder = entry ? entry(kMovieModuleVersion, &kHost) : nullptr;
  if (!s_Decoder) {
    Say(kMovieModuleFile, entry ? "is of another version of the game" : "is not the game's movie decoder");
    dlclose(module);
  }
  return s_Decoder;
}

Movie* Open(const char* path) {
  std::FILE* file = OpenFileForReading(path, FileKind::Movie);
  if (!file) {
    Say(path, "cannot be read");
    return nullptr;
  }
  const MovieDecoder* decoder = Decoder();
  if (!decoder) {
    std::fclose(file);
    return nullptr;
  }
  return decoder->open(file, path);
}

// A movie exists only once the decoder does.
void Run(Movie* movie) { s_Decoder->run(movie); }
void Stop(Movie* movie) { s_Decoder->stop(movie); }
void SetVisible(Movie* movie, bool visible) { s_Decoder->setVisible(movie, visible); }
bool GetEvent(Movie* movie, int32_t* code) { return s_Decoder->getEvent(movie, code); }
void Release(Movie* movie) { s_Decoder->release(movie); }

constexpr MovieBackend kLoader = {Open, Run, Stop, SetVisible, GetEvent, Release};

}  // namespace

const MovieBackend* FfmpegMovieBackend() { return &kLoader; }
