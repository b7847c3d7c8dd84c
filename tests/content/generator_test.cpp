// The picture generator is deterministic: two runs write the same files, byte for byte.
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

TEST(ContentGenerator, TwoRunsWriteTheSameBytes) {
  const fs::path base = fs::temp_directory_path() / ("pellox_contentgen_" + std::to_string(::getpid()));
  const fs::path first = base / "a", second = base / "b";
  for (const fs::path& dir : {first, second}) {
    const std::string command = std::string("\"") + PELLOX_CONTENTGEN + "\" \"" + dir.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(first)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), first);
    SCOPED_TRACE(relative.string());
    ASSERT_TRUE(fs::exists(second / relative));
    EXPECT_TRUE(Bytes(entry.path()) == Bytes(second / relative));
    ++files;
  }
  EXPECT_GE(files, 53);  // 52 pictures and the contact sheet
  fs::remove_all(base);
}

}  // namespace
