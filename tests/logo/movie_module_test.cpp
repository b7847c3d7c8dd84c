// The movie decoder is a module of its own, loaded when the movie first opens: the runner reaches its first
// frame without FFmpeg, and without a usable module the movie scene gives its error box, never a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/game_folder.h"

namespace {

namespace fs = std::filesystem;

// The runner's log is UTF-8.
const char* const kNoMovie = reinterpret_cast<const char*>(u8"ムービーファイルが見つかりません");

// Runs the command in the folder; its standard output and error together.
std::string RunIn(const std::string& folder, const std::string& command, int* code) {
  std::FILE* p = popen(("cd '" + folder + "' && " + command + " 2>&1").c_str(), "r");
  std::string out;
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// The runner as shipped, copied beside the game's data with the module as the case has it.
enum class Module { Built, Missing, NotAnObject, AnotherLibrary };

std::string RunnerWith(const GameFolderCopy& folder, Module module) {
  const fs::path game = PELLOX_GAME_DIR;
  fs::copy_file(game / "pellox-headless", fs::path(folder.Path()) / "pellox-headless");
  const fs::path to = fs::path(folder.Path()) / "pellox-movie.so";
  switch (module) {
    case Module::Built:
      fs::copy_file(game / "pellox-movie.so", to);
      break;
    case Module::Missing:
      break;
    case Module::NotAnObject:
      if (std::FILE* f = std::fopen(to.c_str(), "wb")) {
        std::fputs("not a shared object\n", f);
        std::fclose(f);
      }
      break;
    // A shared object that loads but is no movie decoder.
    case Module::AnotherLibrary:
      fs::copy_file("/lib/x86_64-linux-gnu/libz.so.1", to);
      break;
  }
  return "./pellox-headless --dir . --log";
}

TEST(MovieModule, TheFirstFrameLoadsNoFfmpegAndTheMovieDoes) {
  GameFolderCopy folder;
  const std::string runner = RunnerWith(folder, Module::Built);
  int code = -1;
  const std::string first = RunIn(folder.Path(), "LD_DEBUG=files " + runner + " --frames 1", &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(first.find("libavcodec"), std::string::npos);
  EXPECT_EQ(first.find("pellox-movie.so"), std::string::npos);
  const std::string movie = RunIn(folder.Path(), "LD_DEBUG=files " + runner + " --set g_FrameNo=40 --frames 3", &code);
  EXPECT_EQ(code, 0);
  EXPECT_NE(movie.find("pellox-movie.so"), std::string::npos);
  EXPECT_NE(movie.find("libavcodec"), std::string::npos);
  EXPECT_EQ(movie.find(kNoMovie), std::string::npos);
}

TEST(MovieModule, WithoutAUsableModuleTheMovieGivesItsErrorBox) {
  for (Module module : {Module::Missing, Module::NotAnObject, Module::AnotherLibrary}) {
    SCOPED_TRACE(static_cast<int>(module));
    GameFolderCopy folder;
    const std::string runner = RunnerWith(folder, module);
    int code = -1;
    const std::string out = RunIn(folder.Path(), runner + " --set g_FrameNo=40 --frames 5", &code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find(std::string("0 error ") + kNoMovie), std::string::npos) << out;
    EXPECT_NE(out.find("pellox-movie.so"), std::string::npos) << "the reason goes to the debugger output";
  }
}

}  // namespace
