// The movie decoder is a module of its own, loaded when the movie first opens from the program's own folder:
// the runner reaches its first frame without FFmpeg, and without a usable module the movie scene gives its
// error box, never a crash or a hang.
#include <gtest/gtest.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
  Truncated,            // the built module cut to `size` bytes
  CutAfterSegments,     // the built module cut between its last segment and its section headers
  CutInSectionHeaders,  // the built module cut halfway through its section headers
  SectionPastItsEnd,    // the built module with one section said to run past the end of the file
  Fifo,
  Folder,
  Link,           // a symbolic link to the built module
  SystemLibrary,  // a shared object without the movie entry
  OurProgram,     // an ELF of ours that is no library
};

struct ModuleCase {
  const char* name;
  Module module;
  size_t size;
  bool plays;
  const char* says;  // what the debugger output says of the module, when it is refused
};

const ModuleCase kModuleCases[] = {
    {"built", Module::Built, 0, true, nullptr},
    {"built, the runner started through a link", Module::BuiltAndStartedThroughALink, 0, true, nullptr},
    {"missing", Module::Missing, 0, false, "is not beside the program"},
    {"not an object", Module::NotAnObject, 0, false, "is not a shared object"},
    {"cut to 1 KiB", Module::Truncated, 1024, false, "is cut short inside its segments"},
    {"cut to 2 KiB", Module::Truncated, 2048, false, "is cut short inside its segments"},
    {"cut to 4 KiB", Module::Truncated, 4096, false, "is cut short inside its segments"},
    {"cut to 8 KiB", Module::Truncated, 8192, false, "is cut short inside its segments"},
    {"cut to 12 KiB + 1", Module::Truncated, 12289, false, "is cut short inside its segments"},
    {"cut to 16 KiB", Module::Truncated, 16384, false, "is cut short inside its segments"},
    {"cut after its segments", Module::CutAfterSegments, 0, false, "is cut short inside its section headers"},
    {"cut inside its section headers", Module::CutInSectionHeaders, 0, false,
     "is cut short inside its section headers"},
    {"a section past its end", Module::SectionPastItsEnd, 0, false, "is cut short inside its sections"},
    {"a FIFO", Module::Fifo, 0, false, "is a FIFO, not a file"},
    {"a folder", Module::Folder, 0, false, "is a folder, not a file"},
    {"a link to the built module", Module::Link, 0, false, "is a symbolic link (to "},
    {"a system library", Module::SystemLibrary, 0, false, "is not the game's movie decoder"},
    {"the runner itself", Module::OurProgram, 0, false, nullptr},
};

// Where the built module's segments end in its file and where its section headers lie.
struct ModuleLayout {
  uint64_t segmentsEnd = 0, sectionHeaders = 0, sectionHeadersEnd = 0;
};

ModuleLayout BuiltModuleLayout() {
  ModuleLayout layout;
  std::FILE* f = std::fopen((kGame / "pellox-movie.so").c_str(), "rb");
  if (!f) return layout;
  ElfW(Ehdr) header{};
  std::vector<ElfW(Phdr)> segments;
  if (std::fread(&header, sizeof header, 1, f) == 1 && std::fseek(f, long(header.e_phoff), SEEK_SET) == 0) {
    segments.resize(header.e_phnum);
    if (std::fread(segments.data(), sizeof(ElfW(Phdr)), segments.size(), f) != segments.size()) segments.clear();
  }
  std::fclose(f);
  for (const ElfW(Phdr) & s : segments)
    layout.segmentsEnd = std::max<uint64_t>(layout.segmentsEnd, s.p_offset + s.p_filesz);
  layout.sectionHeaders = header.e_shoff;
  layout.sectionHeadersEnd = header.e_shoff + uint64_t(header.e_shnum) * header.e_shentsize;
  return layout;
}

void CutModule(const fs::path& to, uint64_t size) {
  fs::copy_file(kGame / "pellox-movie.so", to);
  fs::resize_file(to, size);
}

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
      CutModule(to, c.size);
      break;
    case Module::CutAfterSegments:
    case Module::CutInSectionHeaders: {
      // Every segment whole: only what debuggers and symbolizers read is missing.
      const ModuleLayout layout = BuiltModuleLayout();
      ASSERT_LT(layout.segmentsEnd + 2, layout.sectionHeaders) << "the built module has sections after its segments";
      CutModule(to, c.module == Module::CutAfterSegments ? (layout.segmentsEnd + layout.sectionHeaders) / 2
                                                         : (layout.sectionHeaders + layout.sectionHeadersEnd) / 2);
      break;
    }
    case Module::SectionPastItsEnd: {
      // The last section header's size grows past the end of the file; the file itself stays whole.
      fs::copy_file(kGame / "pellox-movie.so", to);
      const ModuleLayout layout = BuiltModuleLayout();
      std::FILE* f = std::fopen(to.c_str(), "r+b");
      ASSERT_TRUE(f);
      ElfW(Shdr) last{};
      const long at = long(layout.sectionHeadersEnd - sizeof last);
      ASSERT_EQ(std::fseek(f, at, SEEK_SET), 0);
      ASSERT_EQ(std::fread(&last, sizeof last, 1, f), 1u);
      last.sh_size = fs::file_size(to);
      ASSERT_EQ(std::fseek(f, at, SEEK_SET), 0);
      ASSERT_EQ(std::fwrite(&last, sizeof last, 1, f), 1u);
      std::fclose(f);
      break;
    }
    case Module::Fifo:
      ASSERT_EQ(mkfifo(to.c_str(), 0600), 0);
      break;
    case Module::Folder:
      fs::create_directory(to);
      break;
    case Module::Link:
      fs::create_symlink(kGame / "pellox-movie.so", to);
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
      if (c.says) {
        EXPECT_NE(run.output.find(std::string("debug movie: pellox-movie.so: ") + c.says), std::string::npos)
            << run.output;
      }
      if (c.module == Module::Link) {
        EXPECT_NE(run.output.find((kGame / "pellox-movie.so").string()), std::string::npos) << "what it leads to";
      }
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
