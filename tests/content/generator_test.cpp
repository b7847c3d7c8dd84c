// The picture and sound generators write exactly the files the content manifest names, and are
// deterministic: two runs write the same files, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/content_manifest.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs the generator twice into fresh folders and returns the files the first run wrote, relative to its
// folder, each compared with the second run's.
std::set<std::string> CompareTwoRuns(const char* generator, const char* what, const std::string& arguments) {
  const fs::path base = fs::temp_directory_path() / ("pellox_" + std::string(what) + "_" + std::to_string(::getpid()));
  const fs::path first = base / "a", second = base / "b";
  for (const fs::path& dir : {first, second}) {
    const std::string command = std::string("\"") + generator + "\" \"" + dir.string() + "\"" + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(first)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), first);
    SCOPED_TRACE(relative.string());
    if (!fs::exists(second / relative)) {
      ADD_FAILURE() << "missing in the second run";
      continue;
    }
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(second / relative));
    files.insert(relative.string());
  }
  fs::remove_all(base);
  return files;
}

TEST(ContentGenerator, TwoRunsWriteTheSameBytes) {
  std::set<std::string> expected = {"contact-sheet.png"};
  for (const MadePicture& p : kMadePictures) expected.insert(p.path);
  EXPECT_EQ(CompareTwoRuns(PELLOX_CONTENTGEN, "contentgen", ""), expected);
}

TEST(SoundGenerator, TwoRunsWriteTheSameEffectsAndTunes) {
  std::set<std::string> expected;
  for (const MadeSound& s : kMadeEffects) expected.insert(s.path);
  for (const MadeSound& s : kMadeTunes) expected.insert(s.path);
  EXPECT_EQ(CompareTwoRuns(PELLOX_SOUNDGEN, "soundgen", " effects tunes"), expected);
}

}  // namespace
