// The picture and sound generators are deterministic: two runs write the same files, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<char> Bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Runs the generator twice into fresh folders and returns how many files both runs wrote identically.
int CompareTwoRuns(const char* generator, const char* what, const std::string& arguments) {
  const fs::path base = fs::temp_directory_path() / ("pellox_" + std::string(what) + "_" + std::to_string(::getpid()));
  const fs::path first = base / "a", second = base / "b";
  for (const fs::path& dir : {first, second}) {
    const std::string command = std::string("\"") + generator + "\" \"" + dir.string() + "\"" + arguments;
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
  }
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(first)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), first);
    SCOPED_TRACE(relative.string());
    if (!fs::exists(second / relative)) {
      ADD_FAILURE() << "missing in the second run";
      continue;
    }
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(second / relative));
    ++files;
  }
  fs::remove_all(base);
  return files;
}

TEST(ContentGenerator, TwoRunsWriteTheSameBytes) {
  EXPECT_GE(CompareTwoRuns(PELLOX_CONTENTGEN, "contentgen", ""), 53);  // 52 pictures and the contact sheet
}

TEST(SoundGenerator, TwoRunsWriteTheSameEffectsAndTunes) {
  EXPECT_EQ(CompareTwoRuns(PELLOX_SOUNDGEN, "soundgen", " effects tunes"), 14 + 6);
}

}  // namespace
