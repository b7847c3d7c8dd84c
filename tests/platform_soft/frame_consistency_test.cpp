// The reference device gives the same pixels whatever path a quad takes and however many threads draw.
#include <random>
#include <set>

#include "busy_frame.h"
#include "platform/device.h"
#include "soft_test_util.h"

namespace {

using softtest::DeviceTest;
using softtest::Pixels;

TEST_F(DeviceTest, BusyFrameIsTheSameOnEveryPathAndThreadCount) {
  BusyFrameTextures t = MakeBusyFrameTextures();
  auto draw = [&](bool fast, int threads) {
    SoftDeviceSetFastPaths(fast);
    SoftDeviceSetThreads(threads);
    DrawBusyFrame(t, 13);
    return Read();
  };
  Pixels reference = draw(true, 1);
  std::set<uint32_t> colours(reference.begin(), reference.end());
  EXPECT_GT(colours.size(), 10000u);
  EXPECT_TRUE(draw(false, 1) == reference) << "triangles differ from the rectangle path";
  EXPECT_TRUE(draw(true, 8) == reference) << "8 threads differ";
  EXPECT_TRUE(draw(true, 3) == reference) << "3 threads differ";
  EXPECT_TRUE(draw(false, 5) == reference) << "triangles on 5 threads differ";
  ReleaseBusyFrameTextures(&t);
}

TEST_F(DeviceTest, ThreadsStartAndStopBetweenFrames) {
  // Helpers are started and stopped again and again, each time after a frame that woke them.
  for (int i = 0; i < 60; ++i) {
    SoftDeviceSetThreads(2 + i % 7);
    DeviceClear(0xFF000000u | uint32_t(i));
    softtest::DrawRect(0, 240, 640, 480, 0xFFFF0000u);
    Pixels p = Read();
    ASSERT_EQ(At(p, 639, 239), 0xFF000000u | uint32_t(i)) << i;
    ASSERT_EQ(At(p, 639, 240), 0xFFFF0000u) << i;
  }
}

TEST_F(DeviceTest, RandomRectanglesAreTheSameOnBothPaths) {
  // Fractional positions, both orientations, repeated, offset and mirrored texture rectangles, every blend.
  std::vector<uint32_t> texels(7 * 5);
  std::mt19937 rng(20240611);
  for (uint32_t& p : texels) p = rng() | (rng() % 3 == 0 ? 0u : 0xFF000000u);
  texels[3] &= 0x00FFFFFFu;
  Texture* t = softtest::MakeTexture(7, 5, texels);
  std::uniform_real_distribution<float> pos(-40, 680), size(-60, 160), uv(-3, 3);
  auto drawAll = [&](bool fast) {
    SoftDeviceSetFastPaths(fast);
    std::mt19937 r(99);
    DeviceClear(0xFF203040u);
    DeviceSetTexture(t);
    for (int i = 0; i < 300; ++i) {
      DeviceSetAlphaBlendEnable(r() % 4 != 0);
      DeviceSetSrcBlend(BlendFactor(r() % 4));
      DeviceSetDestBlend(BlendFactor(r() % 4));
      DeviceSetTextureAlphaOp(TextureAlphaOp(r() % 2));
      float x = pos(r), y = pos(r) * 0.75f, w = size(r), h = size(r);
      if ((w < 0) != (h < 0)) h = -h;
      float quarter = std::round(pos(r)) / 4;  // some edges on pixel centres, some between
      if (r() % 2) x = quarter;
      uint32_t colour = r();
      softtest::DrawRect(x, y, x + w, y + h, colour, uv(r), uv(r), uv(r), uv(r));
    }
    return Read();
  };
  Pixels fast = drawAll(true);
  Pixels slow = drawAll(false);
  size_t differ = 0;
  for (size_t i = 0; i < fast.size(); ++i) differ += fast[i] != slow[i];
  EXPECT_EQ(differ, 0u);
  DeviceReleaseTexture(t);
}

}  // namespace
