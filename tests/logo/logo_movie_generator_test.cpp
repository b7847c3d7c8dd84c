// The logo movie, picture and sound, is made the same way every time: two runs write the same bytes.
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

TEST(LogoMovieGenerator, TwoRunsWriteTheSameBytes) {
  const fs::path base = fs::temp_directory_path() / ("pellox_logo_movie_" + std::to_string(::getpid()));
  std::vector<char> runs[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path dir = base / std::to_string(i);
    const std::string command = std::string("\"") + PELLOX_SOUNDGEN + "\" \"" + dir.string() + "\" movie";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    runs[i] = Bytes(dir / "mov/logo.mpg");
  }
  fs::remove_all(base);
  EXPECT_GT(runs[0].size(), 100000u);
  EXPECT_TRUE(runs[0] == runs[1]);
}

}  // namespace
