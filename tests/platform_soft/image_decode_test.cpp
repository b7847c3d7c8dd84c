// Picture decoding: PNG layouts, BMP, the colour key, one-bit alpha and files that must fail cleanly.
#include <png.h>

#include "platform/common/image.h"
#include "soft_test_util.h"

namespace {

using softtest::PngSpec;
using softtest::TempPath;
using softtest::WritePng;

constexpr uint32_t kGreenKey = 0xFF00FF00u;

// Returns a copy of the pixels, so the image can be freed here. The check is EXPECT because ASSERT
// cannot be used in a function that returns a value.
std::vector<uint32_t> Decode(const std::string& path, uint32_t key, int* w = nullptr, int* h = nullptr) {
  Image image;
  EXPECT_TRUE(DecodeImageFile(path.c_str(), key, &image)) << path;
  std::vector<uint32_t> out(image.pixels, image.pixels + size_t(image.width) * image.height);
  if (w) *w = image.width;
  if (h) *h = image.height;
  FreeImage(&image);
  return out;
}

// The key is compared with all four channels before alpha is reduced to one bit. Otherwise green
// with alpha 128 would round up to opaque green and then vanish as the key.
TEST(ImageDecode, ColourKeyIsExactAndAlphaBecomesOneBit) {
  struct Case {
    uint8_t r, g, b, a;
    uint32_t expected;
  };
  // The order matters: the second decode below picks out cases 0 and 6 by index.
  const Case cases[] = {
      {0, 255, 0, 255, 0x00000000u},     // the key itself
      {0, 254, 0, 255, 0xFF00FE00u},     // nearly the key
      {0, 255, 0, 128, 0xFF00FF00u},     // half-transparent green: not the key, alpha rounds up
      {0, 255, 0, 127, 0x00000000u},     // below half: the whole pixel goes
      {10, 20, 30, 200, 0xFF0A141Eu},    // colour channels stay 8-bit
      {10, 20, 30, 0, 0x00000000u},      // transparent colour becomes transparent black
      {255, 255, 255, 255, 0xFFFFFFFFu}  // white is only keyed when it is the key
  };
  PngSpec spec{int(std::size(cases)), 1, 8, PNG_COLOR_TYPE_RGBA};
  spec.rows.emplace_back();
  for (const Case& c : cases) spec.rows[0].insert(spec.rows[0].end(), {c.r, c.g, c.b, c.a});
  std::string path = TempPath("rgba.png");
  WritePng(path, spec);
  std::vector<uint32_t> px = Decode(path, kGreenKey);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(px[i], cases[i].expected) << "case " << i;

  // The white key of the logo bitmap keys white and leaves green alone.
  px = Decode(path, 0xFFFFFFFFu);
  EXPECT_EQ(px[0], 0xFF00FF00u);
  EXPECT_EQ(px[6], 0u);
}

TEST(ImageDecode, PngLayoutsExpandToArgb) {
  struct Case {
    const char* name;
    PngSpec spec;
    std::vector<uint32_t> expected;
  };
  const uint8_t hi = 0x12, lo = 0x34;  // a 16-bit sample 0x1234 scales to 0x12
  // Palette entry 0 is the key and entry 2 has alpha 60, below half, so both become 0. The byte
  // 0x1B is 00 01 10 11 in bits, which selects entries 0 to 3 in turn, and 0xA5 is 10100101, where
  // a set bit is white. The grey tRNS value is two bytes, high byte first, so {0, 7} makes grey 7
  // transparent while 90 becomes 0x5A. The last case shows that 16-bit samples are scaled down
  // before the key is compared.
  Case cases[] = {
      {"palette with tRNS",
       {3, 1, 8, PNG_COLOR_TYPE_PALETTE, false, {{0, 1, 2}}, {0, 255, 0, 200, 10, 10, 1, 2, 3}, {255, 255, 60}},
       {0x00000000u, 0xFFC80A0Au, 0x00000000u}},
      {"2-bit palette",
       {4, 1, 2, PNG_COLOR_TYPE_PALETTE, false, {{0x1B}}, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}, {}},
       {0xFF010101u, 0xFF020202u, 0xFF030303u, 0xFF040404u}},
      {"1-bit grey",
       {8, 1, 1, PNG_COLOR_TYPE_GRAY, false, {{0xA5}}, {}, {}},
       {0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFF000000u, 0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu}},
      {"8-bit grey with tRNS",
       {2, 1, 8, PNG_COLOR_TYPE_GRAY, false, {{7, 90}}, {}, {0, 7}},
       {0x00000000u, 0xFF5A5A5Au}},
      {"16-bit grey and alpha",
       {1, 1, 16, PNG_COLOR_TYPE_GRAY_ALPHA, false, {{hi, lo, 0xFF, 0xFF}}, {}, {}},
       {0xFF121212u}},
      {"16-bit RGB", {1, 1, 16, PNG_COLOR_TYPE_RGB, false, {{hi, lo, 0, 0, 0xFF, 0xFF}}, {}, {}}, {0xFF1200FFu}},
      {"16-bit RGBA keyed",
       {1, 1, 16, PNG_COLOR_TYPE_RGBA, false, {{0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF}}, {}, {}},
       {0x00000000u}},
  };
  for (Case& c : cases) {
    std::string path = TempPath("layout.png");
    WritePng(path, c.spec);
    int w = 0, h = 0;
    EXPECT_EQ(Decode(path, kGreenKey, &w, &h), c.expected) << c.name;
    EXPECT_EQ(w, c.spec.width) << c.name;
    EXPECT_EQ(h, 1) << c.name;
  }
}

TEST(ImageDecode, InterlacedPngMatchesItsPixels) {
  // Interlacing works in 8x8 tiles, so a 9x7 picture leaves partly filled tiles at its edges.
  PngSpec spec{9, 7, 8, PNG_COLOR_TYPE_RGB, true};
  std::vector<uint32_t> expected;
  for (int y = 0; y < spec.height; ++y) {
    spec.rows.emplace_back();
    for (int x = 0; x < spec.width; ++x) {
      // The largest values are 160, 180 and 14, so nothing wraps and no pixel can equal the green
      // key.
      uint8_t r = uint8_t(x * 20), g = uint8_t(y * 30), b = uint8_t(x + y);
      spec.rows.back().insert(spec.rows.back().end(), {r, g, b});
      expected.push_back(0xFF000000u | r << 16 | g << 8 | b);
    }
  }
  std::string path = TempPath("interlaced.png");
  WritePng(path, spec);
  EXPECT_EQ(Decode(path, kGreenKey), expected);
}

TEST(ImageDecode, WrittenPngReadsBackOpaque) {
  const std::vector<uint32_t> argb = {0x00102030u, 0x80FFFFFFu, 0xFF00FF00u, 0x12345678u, 0xFF000000u, 0xFFABCDEFu};
  std::string path = TempPath("frame.png");
  ASSERT_TRUE(WritePngFile(path.c_str(), argb.data(), 3, 2));
  int w = 0, h = 0;
  // The key has alpha 1, while the written pixels come back with alpha 255. With the green key the
  // third pixel would be lost.
  std::vector<uint32_t> px = Decode(path, 0x01000000u, &w, &h);  // a key that matches nothing
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  for (size_t i = 0; i < argb.size(); ++i) EXPECT_EQ(px[i], argb[i] | 0xFF000000u) << i;
  // The directory does not exist, and the writer must report that rather than create it.
  EXPECT_FALSE(WritePngFile(TempPath("missing/dir.png").c_str(), argb.data(), 3, 2));
}

// A 24-bit bottom-up BMP of 3x2 pixels, rows padded to 4 bytes.
std::vector<uint8_t> SmallBmp() {
  const uint32_t pixels[2][3] = {{0xFFFFFFu, 0x102030u, 0x00FF00u},
                                 {0x0000FFu, 0xFFFFFEu, 0x808080u}};  // top row first
  std::vector<uint8_t> b = {'B', 'M'};
  // Writes the low byte first by shifting, so the file is little-endian whatever the host is.
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  // Three pixels take 9 bytes, padded to 12; two rows make 24, and the whole file is 78 bytes.
  const uint32_t rowBytes = 12, dataSize = rowBytes * 2;
  put32(54 + dataSize);
  put32(0);
  // Pixel data starts after the 14-byte file header and the 40-byte info header.
  put32(54);
  put32(40);
  put32(3);
  // A positive height means the bottom row is stored first, which is why the loop below counts y
  // down.
  put32(2);
  put16(1);
  put16(24);
  put32(0);
  put32(dataSize);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int y = 1; y >= 0; --y) {
    for (int x = 0; x < 3; ++x) {
      uint32_t p = pixels[y][x];
      // BMP stores blue, green, red, which are the low, middle and high bytes of the pixel value.
      b.insert(b.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16)});
    }
    b.insert(b.end(), {0, 0, 0});
  }
  return b;
}

TEST(ImageDecode, BmpKeysWhite) {
  std::string path = TempPath("logo.bmp");
  softtest::WriteBytes(path, SmallBmp());
  int w = 0, h = 0;
  std::vector<uint32_t> px = Decode(path, 0xFFFFFFFFu, &w, &h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Only pure white is keyed; 0xFFFFFE differs by one in blue and stays. Rows come back top first.
  EXPECT_EQ(px, (std::vector<uint32_t>{0, 0xFF102030u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFEu, 0xFF808080u}));
}

TEST(ImageDecode, BrokenFilesFailCleanly) {
  PngSpec spec{16, 16, 8, PNG_COLOR_TYPE_RGB};
  for (int y = 0; y < 16; ++y) {
    spec.rows.emplace_back();
    // 48 bytes are 16 pixels of three channels.
    for (int x = 0; x < 48; ++x) spec.rows.back().push_back(uint8_t(x * 7 + y * 13));
  }
  std::string good = TempPath("good.png");
  WritePng(good, spec);
  std::vector<uint8_t> png = softtest::ReadBytes(good);
  std::vector<uint8_t> bmp = SmallBmp();

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> corrupt = png;
  // The signature and IHDR chunk fill the first 33 bytes and stay intact, as does the tail, so the
  // decoder gets past the header before it meets the damage.
  for (size_t i = 40; i < corrupt.size() - 20; ++i) corrupt[i] ^= 0x5A;
  // The cuts stop at different stages: the last 12 bytes of a PNG are its IEND chunk, 60 bytes of
  // BMP leave only 6 of its 24 pixel bytes, and 20 bytes end inside the info header.
  const Case cases[] = {
      {"empty", {}},
      {"unknown type", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
      {"PNG cut in its data", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
      {"PNG without its end", std::vector<uint8_t>(png.begin(), png.end() - 12)},
      {"PNG signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
      {"PNG with scrambled data", corrupt},
      {"BMP cut in its pixels", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 60)},
      {"BMP header only", std::vector<uint8_t>(bmp.begin(), bmp.begin() + 20)},
  };
  for (const Case& c : cases) {
    std::string path = TempPath("broken");
    softtest::WriteBytes(path, c.bytes);
    Image image;
    // A marker value: a failed decode must leave the width as it was and the pixel pointer null,
    // so there is nothing to free.
    image.width = 77;
    EXPECT_FALSE(DecodeImageFile(path.c_str(), kGreenKey, &image)) << c.name;
    EXPECT_EQ(image.width, 77) << c.name;
    EXPECT_EQ(image.pixels, nullptr) << c.name;
  }
  Image image;
  EXPECT_FALSE(DecodeImageFile(TempPath("no such file.png").c_str(), kGreenKey, &image));
}

}  // namespace
