// The OpenGL devices draw the game's own recorded busy frames (stage, menu, stage select, ending and the
// reference device's synthetic frame) as the reference device does: at most 0.05 % of the pixels may differ,
// by more than blend rounding, on any frame. Runs in a window of whatever display SDL finds (Xvfb in the suite).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_game.h"
#include "bench/busy_scenes.h"
#include "bench/capture_device.h"
#include "platform/gl/gl_device.h"
#include "platform/soft/soft_device.h"

namespace {

// Replays the recorded frames on an OpenGL device and on the reference device, reads both pictures
// back and compares them pixel by pixel. Each device loads its own textures from the same sources.
// A frame fails when too many pixels differ by more than the rounding allowance, and the message
// then names the draw that probably made the first few. The program's own main sets up the game
// directory before the tests and stops the recorded game after them.
constexpr int kPixels = SCREEN_WIDTH * SCREEN_HEIGHT;
// Multiplied before dividing, as 5 / 10000 alone is 0 in integers; 153.6 is cut to 153.
constexpr int kMostDiffering = kPixels * 5 / 10000;  // 0.05 %: 153 of 307,200
constexpr int kBlendRounding = 2;                    // of 255 in a channel

// Joins the scenes' frames in order, so a frame number in a message counts through all scenes. The
// result is empty if nothing was recorded.
std::vector<bench::CapturedFrame> AllFrames() {
  std::vector<bench::CapturedFrame> all;
  for (const bench::BusyScene& s : bench::BusyScenes()) all.insert(all.end(), s.frames.begin(), s.frames.end());
  return all;
}

int ChannelDifference(uint32_t a, uint32_t b) {
  int d = 0;
  // Covers the low three bytes only; the top byte, alpha, is not compared. 0xFF102030 against
  // 0x00102330 gives 3.
  for (int shift = 0; shift < 24; shift += 8)
    d = std::max(d, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return d;
}

// The last draw of the frame that covers the pixel centre (for the message when a frame differs).
std::string LastDrawAt(const bench::CapturedFrame& frame, int x, int y) {
  // The index is tested before it is lowered, so the unsigned counter ends the loop after draw 0
  // instead of wrapping round.
  for (size_t i = frame.size(); i-- > 0;) {
    const bench::CapturedDraw& d = frame[i];
    if (d.clear) return "the clear";
    const QuadVertex* q = d.quad;
    // The point is inside when it lies on the same side of all three edges, whichever way the
    // corners run; a point on an edge counts as inside. For (0,0), (10,0), (10,10) and the point
    // (8,2) the products are 20, 20 and 60, so it is inside.
    auto inside = [&](int a, int b, int c) {
      double s0 = (q[b].x - q[a].x) * (y - q[a].y) - (q[b].y - q[a].y) * (x - q[a].x);
      double s1 = (q[c].x - q[b].x) * (y - q[b].y) - (q[c].y - q[b].y) * (x - q[b].x);
      double s2 = (q[a].x - q[c].x) * (y - q[c].y) - (q[a].y - q[c].y) * (x - q[c].x);
      return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    };
    // The quad is tested as two triangles that share the diagonal from corner 0 to corner 2.
    if (!inside(0, 1, 2) && !inside(0, 2, 3)) continue;
    char text[320];
    std::snprintf(text, sizeof text,
                  "draw %zu tex %d: (%.4f,%.4f uv %.6f,%.6f) (%.4f,%.4f uv %.6f,%.6f) (%.4f,%.4f uv %.6f,%.6f)", i,
                  d.texture, q[0].x, q[0].y, q[0].u, q[0].v, q[1].x, q[1].y, q[1].u, q[1].v, q[2].x, q[2].y, q[2].u,
                  q[2].v);
    return text;
  }
  return "nothing";
}

class GlGameFramesTest : public testing::TestWithParam<DeviceKind> {};

TEST_P(GlGameFramesTest, DiffersFromTheReferenceDeviceInAtMostAFewPixels) {
  const std::vector<bench::CapturedFrame> frames = AllFrames();
  ASSERT_FALSE(frames.empty()) << "the game's busy frames could not be recorded";
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("pellox-test", 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, SDL_WINDOW_OPENGL);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  const DeviceOps* gl = CreateGlDevice(GetParam(), window, true, true);
  if (!gl) {
    // FAIL returns from the test, so the window has to go first.
    SDL_DestroyWindow(window);
    FAIL() << "no OpenGL device of this kind";
  }
  const std::vector<Texture*> glTextures = bench::LoadSources(*gl, frames);
  const DeviceOps* ref = CreateSoftDevice(nullptr, nullptr);
  const std::vector<Texture*> refTextures = bench::LoadSources(*ref, frames);

  std::vector<uint32_t> a(kPixels), b(kPixels);
  // Starts below zero so that the first frame is taken even if none of its pixels differ.
  int worstFrame = 0, worstCount = -1;
  for (size_t f = 0; f < frames.size(); ++f) {
    bench::ReplayFrame(*gl, frames[f], glTextures);
    bench::ReplayFrame(*ref, frames[f], refTextures);
    ASSERT_TRUE(gl->readPixels(a.data()));
    ASSERT_TRUE(ref->readPixels(b.data()));
    int differing = 0, most = 0;
    std::string where;
    for (int i = 0; i < kPixels; ++i) {
      int d = ChannelDifference(a[i], b[i]);
      most = std::max(most, d);
      if (d <= kBlendRounding) continue;
      // Every differing pixel is counted, but only the first four are described, to keep the
      // message short.
      if (differing++ < 4) {
        char text[96];
        std::snprintf(text, sizeof text, "\n  (%d,%d) gl %08X ref %08X, ", i % SCREEN_WIDTH, i / SCREEN_WIDTH, a[i],
                      b[i]);
        where += text + LastDrawAt(frames[f], i % SCREEN_WIDTH, i / SCREEN_WIDTH);
      }
    }
    if (differing > worstCount) {
      worstCount = differing;
      worstFrame = int(f);
    }
    // An EXPECT, so that the remaining frames are still compared and the worst one is found.
    EXPECT_LE(differing, kMostDiffering) << "frame " << f << ": " << differing << " pixels differ, by up to " << most
                                         << where;
  }
  std::printf("worst frame %d: %d pixels differ\n", worstFrame, worstCount);
  // Both devices are released while the window still exists.
  gl->release();
  ref->release();
  SDL_DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GlGameFramesTest, testing::Values(DeviceKind::GlHardware, DeviceKind::GlBasic),
                         [](const testing::TestParamInfo<DeviceKind>& info) {
                           return info.param == DeviceKind::GlHardware ? "GL33" : "GL21";
                         });

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // A local of main, so it lasts through the tests and the stop of the game below.
  bench::GameDir dir(PELLOX_GAME_DIR);
  // Kept until the game has been stopped, so the exit code still tells whether a test failed.
  int result = RUN_ALL_TESTS();
  bench::StopBusyGame();
  return result;
}
