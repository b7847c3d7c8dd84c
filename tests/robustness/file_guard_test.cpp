// The reading guard every file of the game goes through: only regular files within their kind's bound are
// opened, nothing in a file's place can make the open or the read hang, and the picture decoder refuses a
// picture whose pixels would not fit its budget.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/common/image.h"
#include "platform/files.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;

enum class Hostile { Fifo, Folder, LinkLoop, DevZeroLink, SparseHuge, Unreadable };

class FileGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellox-guard-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;  // mkdtemp makes it 0700: the unprivileged reader still gets to the files as their owner
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  // Puts the hostile thing at path.
  static void Plant(Hostile h, const std::string& path) {
    switch (h) {
      case Hostile::Fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        break;
      case Hostile::Folder:
        fs::create_directory(path);
        break;
      case Hostile::LinkLoop:
        fs::create_symlink(fs::path(path).filename(), path);
        break;
      case Hostile::DevZeroLink:
        fs::create_symlink("/dev/zero", path);
        break;
      case Hostile::SparseHuge: {
        std::ofstream(path) << "x";
        fs::resize_file(path, uint64_t(3) << 30);
        break;
      }
      case Hostile::Unreadable:
        std::ofstream(path) << "1 2 3";
        fs::permissions(path, fs::perms::none);
        break;
    }
  }

  fs::path dir_;
};

struct HostileCase {
  Hostile hostile;
  const char* name;
};
constexpr HostileCase kHostile[] = {
    {Hostile::Fifo, "FIFO"},
    {Hostile::Folder, "folder"},
    {Hostile::LinkLoop, "link loop"},
    {Hostile::DevZeroLink, "/dev/zero link"},
    {Hostile::SparseHuge, "sparse 3 GB file"},
    {Hostile::Unreadable, "unreadable file"},
};
constexpr FileKind kKinds[] = {FileKind::Text, FileKind::Picture, FileKind::Sound,
                               FileKind::Tune, FileKind::Movie,   FileKind::Font};

// Every kind refuses every hostile thing at once, by both ways in; an unreadable file is tried without the
// rights that let root read anything.
TEST_F(FileGuardTest, RefusesAnythingButARegularFileWithinItsBound) {
  for (const HostileCase& c : kHostile) {
    SCOPED_TRACE(c.name);
    const std::string path = Path("file");
    Plant(c.hostile, path);
    auto refused = [&path] {
      for (FileKind kind : kKinds) {
        std::FILE* file = OpenFileForReading(path.c_str(), kind);
        if (file) {
          std::fclose(file);
          return false;
        }
        std::vector<unsigned char> bytes = {1};
        if (ReadWholeFile(path.c_str(), kind, bytes) || !bytes.empty()) return false;
      }
      return true;
    };
    if (c.hostile == Hostile::Unreadable)
      EXPECT_EQ(RunUnprivileged([&] { return refused() ? 0 : 1; }), 0);
    else
      EXPECT_TRUE(refused());
    std::error_code ec;
    fs::remove_all(path, ec);
  }
}

TEST_F(FileGuardTest, ReadsARegularFileAndOneThroughALink) {
  const std::string path = Path("file.txt");
  std::ofstream(path) << "12 34";
  fs::create_symlink("file.txt", Path("link.txt"));
  for (const std::string& p : {path, Path("link.txt")}) {
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadWholeFile(p.c_str(), FileKind::Text, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "12 34");
    std::FILE* file = OpenFileForReading(p.c_str(), FileKind::Text, "r");
    ASSERT_TRUE(file);
    int a = 0, b = 0;
    EXPECT_EQ(std::fscanf(file, "%d %d", &a, &b), 2);
    EXPECT_EQ(a + b, 46);
    std::fclose(file);
  }
}

TEST_F(FileGuardTest, TheBoundIsTheKindsOwn) {
  const std::string path = Path("big");
  std::ofstream(path) << "x";
  fs::resize_file(path, FileSizeLimit(FileKind::Text));
  std::vector<unsigned char> bytes;
  EXPECT_TRUE(ReadWholeFile(path.c_str(), FileKind::Text, bytes));
  EXPECT_EQ(bytes.size(), FileSizeLimit(FileKind::Text));
  fs::resize_file(path, FileSizeLimit(FileKind::Text) + 1);
  EXPECT_FALSE(ReadWholeFile(path.c_str(), FileKind::Text, bytes));
  EXPECT_TRUE(ReadWholeFile(path.c_str(), FileKind::Picture, bytes));
}

// A file that grows after it was opened (something keeps writing to it) still ends for the reader, at
// the kind's bound.
TEST_F(FileGuardTest, AFileThatGrowsWhileItIsReadEndsAtTheBound) {
  const std::string path = Path("growing.txt");
  std::ofstream(path) << "1";
  std::FILE* file = OpenFileForReading(path.c_str(), FileKind::Text, "r");
  ASSERT_TRUE(file);
  {
    std::ofstream more(path, std::ios::app);
    more << std::string(3 * FileSizeLimit(FileKind::Text), ' ');
  }
  size_t read = 0;
  while (std::getc(file) != EOF) ++read;
  std::fclose(file);
  EXPECT_EQ(read, FileSizeLimit(FileKind::Text));
}

// A picture whose pixels would take more than its budget is refused though each side is within the
// devices' limit; one just within it loads. (A grey picture of one bit a pixel keeps the files small.)
std::string Be32(uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string Chunk(const std::string& type, const std::string& data) {
  std::string body = type + data;
  return Be32(static_cast<uint32_t>(data.size())) + body +
         Be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
}
std::string BlackPng(uint32_t width, uint32_t height) {
  std::string raw(size_t(height) * (1 + (width + 7) / 8), '\0');
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
            raw.size(), 9);
  packed.resize(packedSize);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", Be32(width) + Be32(height) + std::string{1, 0, 0, 0, 0}) +
         Chunk("IDAT", packed) + Chunk("IEND", "");
}

TEST_F(FileGuardTest, APictureIsBoundedByItsPixelsNotOnlyItsSides) {
  const std::string path = Path("wide.png");
  Image image;
  std::ofstream(path, std::ios::binary) << BlackPng(16384, 1024);
  ASSERT_TRUE(DecodeImageFile(path.c_str(), 0xFF00FF00u, &image));
  EXPECT_EQ(image.width * image.height, 4096 * 4096);
  FreeImage(&image);
  std::ofstream(path, std::ios::binary) << BlackPng(16384, 1025);
  EXPECT_FALSE(DecodeImageFile(path.c_str(), 0xFF00FF00u, &image));
  EXPECT_EQ(image.pixels, nullptr);
}

}  // namespace
