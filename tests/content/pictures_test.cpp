// The shipped pictures: every file the content manifest names is there with its size and loads, holds only
// opaque pixels (the key green included), keeps the regions the drawing samples, and tiles where it is drawn
// with wrapping coordinates.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common/image.h"
#include "support/content_manifest.h"

namespace {

constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

std::string GamePath(const char* relative) { return std::string(PELLOX_GAME_DIR) + "/" + relative; }
bool IsBmp(const std::string& path) { return path.ends_with(".bmp"); }

// The file's pixels as written, before any loader rule: 0xAARRGGBB, rows top to bottom.
struct RawPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool ReadPngRaw(const std::string& path, RawPicture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->pixels.assign(static_cast<size_t>(out->width) * out->height, 0);
  const bool ok = png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// 24-bit uncompressed BMP, rows bottom to top (the only kind the game ships).
bool ReadBmpRaw(const std::string& path, RawPicture* out) {
  std::ifstream file(path, std::ios::binary);
  std::vector<unsigned char> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return false;
  auto u32 = [&](size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
  };
  const uint32_t offset = u32(10), compression = u32(30);
  const int width = static_cast<int>(u32(18)), height = static_cast<int>(u32(22));
  const int bpp = b[28] | b[29] << 8;
  if (bpp != 24 || compression != 0 || width <= 0 || height <= 0) return false;
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
  if (b.size() < offset + rowBytes * height) return false;
  out->width = width;
  out->height = height;
  out->pixels.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = &b[offset + rowBytes * (height - 1 - y)];
    for (int x = 0; x < width; ++x) {
      out->pixels[static_cast<size_t>(y) * width + x] =
          0xFF000000u | uint32_t(row[x * 3 + 2]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3];
    }
  }
  return true;
}

RawPicture ReadRaw(const char* relative) {
  RawPicture raw;
  const std::string path = GamePath(relative);
  const bool ok = IsBmp(path) ? ReadBmpRaw(path, &raw) : ReadPngRaw(path, &raw);
  EXPECT_TRUE(ok) << relative << " does not decode";
  return raw;
}

TEST(ScenePictures, EveryPictureIsInTheGameFolderWithItsSize) {
  for (const MadePicture& c : kMadePictures) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(std::filesystem::exists(GamePath(c.path)));
    const RawPicture raw = ReadRaw(c.path);
    EXPECT_EQ(raw.width, c.width);
    EXPECT_EQ(raw.height, c.height);
  }
}

TEST(ScenePictures, EveryPictureLoadsThroughTheGameDecoder) {
  for (const MadePicture& c : kMadePictures) {
    SCOPED_TRACE(c.path);
    Image image;
    ASSERT_TRUE(DecodeImageFile(GamePath(c.path).c_str(), IsBmp(c.path) ? kWhite : kGreen, &image));
    EXPECT_EQ(image.width, c.width);
    EXPECT_EQ(image.height, c.height);
    size_t opaque = 0;
    for (int i = 0; i < image.width * image.height; ++i) opaque += image.pixels[i] >> 24 == 0xFF;
    EXPECT_GT(opaque, 0u) << "nothing left after keying";
    FreeImage(&image);
  }
}

// One alpha bit: every pixel is opaque, and none is a near miss of the key (a green fringe).
TEST(ScenePictures, OnlyOpaquePixelsAndNoFringeAroundTheKey) {
  for (const MadePicture& c : kMadePictures) {
    SCOPED_TRACE(c.path);
    const RawPicture raw = ReadRaw(c.path);
    const uint32_t key = IsBmp(c.path) ? kWhite : kGreen;
    int translucent = 0, fringe = 0;
    for (uint32_t p : raw.pixels) {
      if (p >> 24 != 0xFF) ++translucent;
      if (p == key) continue;
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      const int kr = (key >> 16) & 0xFF, kg = (key >> 8) & 0xFF, kb = key & 0xFF;
      if (std::abs(r - kr) + std::abs(g - kg) + std::abs(b - kb) < 60) ++fringe;
    }
    EXPECT_EQ(translucent, 0);
    EXPECT_EQ(fringe, 0);
  }
}

enum class Expect { kKey, kOpaque, kUniform, kBlack };  // kBlack: adds nothing where drawn additively

struct RegionCase {
  const char* path;
  int x0, y0, x1, y1;  // pixels, end exclusive
  Expect expect;
  const char* why;
};

// Regions the drawing relies on: door halves, clear areas under drawn-over numbers, cover patches, cell margins.
const RegionCase kRegions[] = {
    {"img/doorSL.png", 324, 0, 640, 480, Expect::kKey, "left intro door: the right half is open"},
    {"img/doorSL.png", 0, 0, 316, 480, Expect::kOpaque, "left intro door covers its half"},
    {"img/doorSR.png", 0, 0, 316, 480, Expect::kKey, "right intro door: the left half is open"},
    {"img/doorSR.png", 324, 0, 640, 480, Expect::kOpaque, "right intro door covers its half"},
    {"img/doorHL.png", 324, 0, 640, 480, Expect::kKey, "left how-to door"},
    {"img/doorHR.png", 0, 0, 316, 480, Expect::kKey, "right how-to door"},
    {"img/doorCU.png", 0, 244, 640, 480, Expect::kKey, "upper clear door"},
    {"img/doorCU.png", 0, 0, 640, 236, Expect::kOpaque, "upper clear door covers its half"},
    {"img/doorCD.png", 0, 0, 640, 236, Expect::kKey, "lower clear door"},
    {"img/doorCD.png", 0, 244, 640, 480, Expect::kOpaque, "lower clear door covers its half"},
    {"img/doorMU.png", 0, 238, 640, 480, Expect::kKey, "upper miss door ends at v 0.49"},
    {"img/doorMU.png", 0, 0, 640, 232, Expect::kOpaque, "upper miss door covers its half"},
    {"img/doorMD.png", 0, 0, 640, 236, Expect::kKey, "lower miss door"},
    {"img/doorSW.png", 30, 190, 260, 290, Expect::kKey, "intro sign leaves room for the stage number"},
    {"img/backC.png", 484, 368, 495, 376, Expect::kUniform, "cover patch of the unused round slots"},
    {"img/backC.png", 0, 0, 450, 480, Expect::kOpaque, "field frame"},
    {"img/title.png", 0, 0, 640, 480, Expect::kOpaque, "title"},
    {"img/now.png", 0, 0, 32, 32, Expect::kOpaque, "fade picture"},
    {"img/backME.png", 0, 0, 640, 480, Expect::kOpaque, "backdrop"},
    {"img/gra.png", 0, 0, 360, 514, Expect::kOpaque, "background layers"},
    {"img/mirelwood.png", 0, 0, 480, 360, Expect::kOpaque, "credits image"},
    // Where captions sit on rings, cards and frames, the pictures leave the text room.
    {"img/menuKA.png", 0, 0, 200, 24, Expect::kKey, "card: the lower option card ends above the upper one"},
    {"img/menuKA.png", 0, 176, 200, 200, Expect::kKey, "card: open below its middle three quarters"},
    {"img/selectME2.png", 70, 70, 216, 216, Expect::kUniform, "spinning frame: empty around the caption"},
    {"img/selectME2.png", 0, 0, 34, 34, Expect::kUniform, "spinning frame: round, so turned it stays off the panels"},
    {"img/menuSE.png", 98, 98, 106, 106, Expect::kKey, "ring: open on its diagonal, level with a caption"},
    {"img/menuSE.png", 22, 22, 30, 30, Expect::kKey, "ring: open on its other diagonal"},
    {"img/menuCA.png", 0, 0, 12, 40, Expect::kUniform, "menu's stage select caption: inside the card's frame"},
    {"img/menuCA.png", 138, 0, 150, 40, Expect::kUniform, "menu's stage select caption: inside the card's frame"},
    {"img/menuCA.png", 80, 360, 150, 400, Expect::kUniform, "pause menu's last caption: left of the queue display"},
    // The options draw the side chevrons 50 pixels wide in layers 15 apart, the outermost right one of the
    // lower card centred at x 650: each keeps to the 21 columns of its cell nearest the card.
    {"img/menuYA.png", 0, 0, 48, 70, Expect::kUniform, "left chevron: near the card"},
    {"img/menuYA.png", 92, 0, 140, 70, Expect::kUniform, "right chevron: near the card, on screen"},
    // Stage select's lowest down chevron (its cell y 355..425) and the stage number's cells (y 367..467)
    // overlap on screen: the chevron keeps to its cell's upper part, the digits to their cells' lower part.
    {"img/menuYA.png", 210, 40, 280, 70, Expect::kUniform, "down chevron: its cell's bottom stays empty"},
    {"img/stage.png", 0, 100, 500, 136, Expect::kUniform, "stage digits: low in their cells"},
    {"img/stage.png", 0, 500, 500, 536, Expect::kUniform, "stage digits: low in their cells (brightest row)"},
    // The stage number window ends above the screen's bottom edge; what is drawn into it keeps above its border.
    {"img/backC.png", 470, 474, 630, 476, Expect::kOpaque, "stage number window: bottom border on screen"},
    {"img/stage2.png", 104, 33, 208, 40, Expect::kUniform, "stage label: above the window's border"},
    {"img/point.png", 0, 48, 280, 56, Expect::kUniform, "stage digits: above the window's border"},
    // The bounce bars show x 2..100: at x 540..640 of the screen beside the NEXT ball, where the panel's right
    // border starts at 635, and at 562..626 over the right edge of a queue ball, which ends at 573.
    {"img/ref.png", 92, 0, 100, 250, Expect::kUniform, "bounce bars: the last cell ends clear of the NEXT panel"},
    {"img/ref.png", 2, 0, 19, 250, Expect::kUniform, "bounce bars: the first cell starts clear of a queue ball"},
    // The ending's squares drift over the staff roll after it, adding their light: a frame with nothing inside.
    {"img/white.png", 9, 9, 23, 23, Expect::kBlack, "ending's squares: dark inside their frame"},
};

TEST(ScenePictures, RegionsTheDrawingSamples) {
  for (const RegionCase& c : kRegions) {
    SCOPED_TRACE(std::string(c.path) + ": " + c.why);
    const RawPicture raw = ReadRaw(c.path);
    ASSERT_LE(c.x1, raw.width);
    ASSERT_LE(c.y1, raw.height);
    int wrong = 0;
    const uint32_t first = raw.At(c.x0, c.y0);
    for (int y = c.y0; y < c.y1; ++y) {
      for (int x = c.x0; x < c.x1; ++x) {
        const uint32_t p = raw.At(x, y);
        switch (c.expect) {
          case Expect::kKey:
            wrong += p != kGreen;
            break;
          case Expect::kOpaque:
            wrong += p == kGreen;
            break;
          case Expect::kUniform:
            wrong += p != first;
            break;
          case Expect::kBlack:
            wrong += p != 0xFF000000u;
            break;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The ring column: a slim band and nothing outside it, so that the pause menu's rings, 121.6 pixels apart
// on the diagonal and drawn at 60/64 of the picture's size, stay well apart, and the options' turning
// cursor ring crosses a title only as a thin line.
TEST(ScenePictures, RingKeepsToItsBand) {
  const RawPicture raw = ReadRaw("img/menuSE.png");
  int outside = 0, inside = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      if (raw.At(x, y) == kGreen) continue;
      const double r = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
      ++(r < 47 || r > 55 ? outside : inside);
    }
  }
  EXPECT_EQ(outside, 0);
  EXPECT_GT(inside, 500);
}

// The backdrop is tinted blue by the menus, stage select and the ending and red by the options: its red
// channel stays black (the options' field), its green unused, and its blue carries a picture with depth,
// dark sky to bright horizon, not a flat field.
TEST(ScenePictures, BackdropHasDepthInItsBlueChannelAlone) {
  const RawPicture raw = ReadRaw("img/backME.png");
  int coloured = 0, darkest = 255, brightest = 0;
  long histogram[8] = {};
  for (uint32_t p : raw.pixels) {
    coloured += (p & 0xFFFF00u) != 0;
    const int blue = p & 0xFF;
    darkest = std::min(darkest, blue);
    brightest = std::max(brightest, blue);
    ++histogram[blue / 32];
  }
  EXPECT_EQ(coloured, 0);
  EXPECT_LE(darkest, 20);
  EXPECT_GE(brightest, 150);
  // No one band of levels holds most of the picture.
  for (long n : histogram) EXPECT_LT(n, static_cast<long>(raw.pixels.size() * 6 / 10));
}

// The stage-number sheet: its glyphs stay inside their cells with a margin, since the digit rectangles reach
// 0.002 into the next cell and the digit 0 is sampled across the wrap.
TEST(ScenePictures, StageNumberCellsKeepTheirMargins) {
  const RawPicture raw = ReadRaw("img/doorNo.png");
  ASSERT_EQ(raw.width, 600);
  for (int cell = 0; cell <= 10; ++cell) {
    for (int dx = -2; dx < 2; ++dx) {
      const int x = (cell * 60 + dx + 600) % 600;
      for (int y = 0; y < 104; ++y) EXPECT_EQ(raw.At(x, y), kGreen) << "digit column " << x << " row " << y;
    }
  }
  for (int cell = 0; cell <= 5; ++cell) {
    for (int dx = -2; dx < 2; ++dx) {
      const int x = (cell * 120 + dx + 600) % 600;
      for (int y = 108; y < 208; ++y) EXPECT_EQ(raw.At(x, y), kGreen) << "label column " << x << " row " << y;
    }
  }
}

// The frame may be open only where the background layers always lie beneath it: within 180 pixels of the
// turning layer's centre or inside the scrolling layer. It is drawn with v from 0.005.
TEST(ScenePictures, StageFrameIsOpenOnlyOverTheBackgroundLayers) {
  const RawPicture raw = ReadRaw("img/backC.png");
  int uncovered = 0;
  for (int ty = 0; ty < raw.height; ++ty) {
    for (int x = 0; x < raw.width; ++x) {
      if (raw.At(x, ty) != kGreen) continue;
      const double y = (ty + 0.5 - 2.4) / 0.995;
      const bool turning = std::hypot(x + 0.5 - 550, y - 145) <= 179;
      const bool scrolling = x >= 450 && y >= 320;
      uncovered += !(turning || scrolling);
    }
  }
  EXPECT_EQ(uncovered, 0);
}

// Mean colour distance between two columns (or rows) of a region.
double LineDistance(const RawPicture& raw, bool columns, int a, int b, int from, int to) {
  double sum = 0;
  for (int i = from; i < to; ++i) {
    const uint32_t p = columns ? raw.At(a, i) : raw.At(i, a);
    const uint32_t q = columns ? raw.At(b, i) : raw.At(i, b);
    for (int shift = 0; shift < 24; shift += 8) sum += std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF));
  }
  return sum / (to - from);
}

struct TileCase {
  const char* path;
  bool horizontal;  // repeats in u (else in v)
  int from, to;     // the rows (or columns) that repeat
};

const TileCase kTiles[] = {
    {"img/backMO.png", false, 0, 320},
    {"img/backMO2.png", true, 0, 20},
    {"img/select.png", true, 0, 600},
    {"img/gra.png", true, 360, 514},
};

// Across the wrap the picture changes no more than next to it on either side: drawn wrapped, it has no seam.
TEST(ScenePictures, WrappingPicturesTileWithoutASeam) {
  for (const TileCase& c : kTiles) {
    SCOPED_TRACE(c.path);
    const RawPicture raw = ReadRaw(c.path);
    const int n = c.horizontal ? raw.width : raw.height;
    const double seam = LineDistance(raw, c.horizontal, n - 1, 0, c.from, c.to);
    const double before = LineDistance(raw, c.horizontal, n - 2, n - 1, c.from, c.to);
    const double after = LineDistance(raw, c.horizontal, 0, 1, c.from, c.to);
    EXPECT_LE(seam, 1.5 * std::max(before, after) + 2.0);
  }
}

}  // namespace
