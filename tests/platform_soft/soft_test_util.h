// Helpers of the reference device tests: the device installed on its own, pixels read back, textures from
// pixel lists, and PNG files written with any layout libpng offers.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/soft/soft_device.h"

namespace softtest {

using Pixels = std::vector<uint32_t>;

// A fresh reference device per test, fast paths on, drawing on the calling thread.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Pixels Read();  // the 640x480 back buffer
  static uint32_t At(const Pixels& p, int x, int y) { return p[size_t(y) * SCREEN_WIDTH + x]; }
};

// A created texture (8-bit alpha) holding the pixels, rows top to bottom.
Texture* MakeTexture(int width, int height, const Pixels& argb);
// An axis-aligned quad from (x0,y0) to (x1,y1) with texture rectangle (u0,v0)-(u1,v1), corners TL, TR, BR, BL.
void DrawRect(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1);

// A file under the test's temporary folder.
std::string TempPath(const std::string& name);
// Writes a PNG with libpng: rows of samples (already packed for the bit depth), optional palette and tRNS.
struct PngSpec {
  int width, height, bitDepth, colourType;
  bool interlaced = false;
  std::vector<std::vector<uint8_t>> rows;
  std::vector<uint8_t> paletteRgb;  // 3 bytes per entry
  std::vector<uint8_t> trns;        // palette alphas, or one 16-bit grey / three 16-bit RGB samples
};
void WritePng(const std::string& path, const PngSpec& spec);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace softtest
