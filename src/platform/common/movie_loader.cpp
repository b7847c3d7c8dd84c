// The movie service as the program sees it: the file is opened through the reading guard, and the FFmpeg
// decoder module is loaded the first time a movie opens, so no process pays for FFmpeg until it plays one.
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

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

// The module's place: the first folder of the program's library search path that holds it. The run path comes
// first, which is the program's own folder. (Searched here rather than by dlopen with a bare name, which looks
// at the run path of whoever calls it, a sanitizer's runtime for one.)
std::string FindModule() {
  void* self = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size;
  if (!self || dlinfo(self, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
  std::vector<char> buffer(size.dls_size);
  auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
  *info = size;
  if (dlinfo(self, RTLD_DI_SERINFO, info) != 0) return {};
  for (unsigned i = 0; i < info->dls_cnt; ++i) {
    std::string path = std::string(info->dls_serpath[i].dls_name) + "/" + kMovieModuleFile;
    if (access(path.c_str(), F_OK) == 0) return path;
  }
  return {};
}

// Loaded once for the rest of the run; a module that cannot be used is tried again next time.
const MovieDecoder* Decoder() {
  if (s_Decoder) return s_Decoder;
  const std::string path = FindModule();
  if (path.empty()) {
    Say(kMovieModuleFile, "is not beside the program");
    return nullptr;
  }
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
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
