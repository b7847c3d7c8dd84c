// The movie decoder is a module of its own, loaded when the movie first opens from the program's own folder:
// the runner reaches its first frame without FFmpeg, and without a usable module the movie scene gives its
// error box, never a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "movie_runner.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame = PELLOX_GAME_DIR;

TEST(MovieModule, TheFirstFrameLoadsNoFfmpegAndTheMovieDoes) {
  GameFolderCopy folder;
  CopyRunner(folder);
  const RunnerRun first =
      RunRunner(folder.Path(), "./pellox-headless", {"--dir", ".", "--frames", "1"}, {"LD_DEBUG=files"});
  EXPECT_TRUE(first.Played()) << first.output;
  EXPECT_EQ(first.output.find("libavcodec"), std::string::npos) << first.output;
  const RunnerRun movie = RunMovieScene(folder.Path(), {"LD_DEBUG=files"});
  EXPECT_TRUE(movie.Played()) << movie.output;
  EXPECT_NE(movie.output.find("libavcodec"), std::string::npos) << movie.output;
}

// What lies in the runner's folder as pellox-movie.so.
enum class Module {
  Built,
  BuiltAndStartedThroughALink,  // the runner started through a link in another folder
  Missing,
  NotAnObject,
  Truncated,  // the built module cut to `size` bytes
  Fifo,
  Folder,
  SystemLibrary,  // a shared object without the movie entry
  OurProgram,     // an ELF of ours that is no library
};

struct ModuleCase {
  const char* name;
  Module module;
  size_t size;
  bool plays;
};

const ModuleCase kModuleCases[] = {
    {"built", Module::Built, 0, true},
    {"built, the runner started through a link", Module::BuiltAndStartedThroughALink, 0, true},
    {"missing", Module::Missing, 0, false},
    {"not an object", Module::NotAnObject, 0, false},
    {"cut to 1 KiB", Module::Truncated, 1024, false},
    {"cut to 2 KiB", Module::Truncated, 2048, false},
    {"cut to 4 KiB", Module::Truncated, 4096, false},
    {"cut to 8 KiB", Module::Truncated, 8192, false},
    {"cut to 12 KiB + 1", Module::Truncated, 12289, false},
    {"cut to 16 KiB", Module::Truncated, 16384, false},
    {"a FIFO", Module::Fifo, 0, false},
    {"a folder", Module::Folder, 0, false},
    {"a system library", Module::SystemLibrary, 0, false},
    {"the runner itself", Module::OurProgram, 0, false},
};

void PlaceModule(const ModuleCase& c, const fs::path& to) {
  switch (c.module) {
    case Module::Built:
    case Module::BuiltAndStartedThroughALink:
      fs::copy_file(kGame / "pellox-movie.so", to);
      break;
    case Module::Missing:
      break;
    case Module::NotAnObject:
      if (std::FILE* f = std::fopen(to.c_str(), "wb")) {
        std::fputs("not a shared object\n", f);
        std::fclose(f);
      }
      break;
    case Module::Truncated:
      fs::copy_file(kGame / "pellox-movie.so", to);
      fs::resize_file(to, c.size);
      break;
    case Module::Fifo:
      ASSERT_EQ(mkfifo(to.c_str(), 0600), 0);
      break;
    case Module::Folder:
      fs::create_directory(to);
      break;
    case Module::SystemLibrary:
      fs::copy_file("/lib/x86_64-linux-gnu/libz.so.1", to);
      break;
    case Module::OurProgram:
      fs::copy_file(kGame / "pellox-headless", to);
      break;
  }
}

TEST(MovieModule, OnlyAWholeModuleInTheProgramsFolderPlaysTheMovie) {
  for (const ModuleCase& c : kModuleCases) {
    SCOPED_TRACE(c.name);
    GameFolderCopy folder;
    CopyRunner(folder, false);
    PlaceModule(c, folder.File("pellox-movie.so"));
    RunnerRun run;
    if (c.module == Module::BuiltAndStartedThroughALink) {
      GameFolderCopy elsewhere;
      fs::create_symlink(folder.File("pellox-headless"), elsewhere.File("runner"));
      run = RunRunner(elsewhere.Path(), "./runner", MovieSceneArgs(folder.Path()));
    } else {
      run = RunMovieScene(folder.Path());
    }
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.signal, 0);
    if (c.plays) {
      EXPECT_TRUE(run.Played()) << run.output;
    } else {
      EXPECT_TRUE(run.GaveTheMovieError()) << run.output;
      EXPECT_NE(run.output.find("pellox-movie.so"), std::string::npos) << "the reason goes to the debugger output";
    }
  }
}

// No program of the game and not the module looks for libraries in a folder of the build, so a library left
// there is loaded by no copy of the game.
TEST(MovieModule, TheGameSearchesNoFolderOfTheBuildForLibraries) {
  GameFolderCopy folder;
  CopyRunner(folder);
  const RunnerRun run = RunMovieScene(folder.Path(), {"LD_DEBUG=libs"});
  EXPECT_TRUE(run.Played()) << run.output;
  EXPECT_NE(run.output.find("find library="), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(PELLOX_BINARY_DIR), std::string::npos) << run.output;
}

}  // namespace
