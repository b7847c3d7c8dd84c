// soundgen GAME_DIR [effects|tunes|movie]...: writes the game's effects, tunes and logo movie (all by default).
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "soundgen.h"

namespace {

struct MovieFile {
  const char* file;
  bool (*write)(const std::string& path);
};
// Each MOVIE row of the manifest becomes one entry; its name argument is dropped.
constexpr MovieFile kMovies[] = {
#define MOVIE(name, file, writer) {file, writer},
#include "shell/content_manifest.def"
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: soundgen GAME_DIR [effects|tunes|movie]...\n");
    return 2;
  }
  const std::string dir = argv[1];
  // With GAME_DIR alone, everything is wanted; otherwise a kind has to be named exactly.
  auto wanted = [&](const char* what) {
    if (argc == 2) return true;
    for (int i = 2; i < argc; ++i)
      if (std::strcmp(argv[i], what) == 0) return true;
    return false;
  };
  // The folders come first, because opening a file for writing does not create its directory.
  for (const char* sub : {"wav", "mid", "mov"}) std::filesystem::create_directories(dir + "/" + sub);
  bool ok = true;
  // Each writer stands left of the &&, so an earlier failure doesn't skip it but still makes the
  // exit status 1.
  if (wanted("effects")) ok = WriteEffects(dir) && ok;
  if (wanted("tunes")) ok = WriteTunes(dir) && ok;
  if (wanted("movie"))
    for (const MovieFile& m : kMovies) ok = m.write(dir + "/" + m.file) && ok;
  return ok ? 0 : 1;
}
