// The reference device: coverage and fill rule, culling, sampling, wrap, blending, textures and presenting.
#include <png.h>

#include <cmath>
#include <utility>

#include "platform/device.h"
#include "shell/graphics.h"
#include "shell/sprite.h"
#include "soft_test_util.h"

namespace {

using softtest::DeviceTest;
using softtest::DrawRect;
using softtest::MakeTexture;
using softtest::Pixels;

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// With both factors at one, source alpha has no say in the sum. A draw of 0xFF010101 over black
// leaves 0xFF010101 after one cover and 0xFF020202 after two.
void CountingBlend() {  // every draw adds its colour: a pixel's value counts how often it was covered
  DeviceSetAlphaBlendEnable(true);
  DeviceSetSrcBlend(BLEND_ONE);
  DeviceSetDestBlend(BLEND_ONE);
}

// Half-open on both axes, so {0, 0, 0, 0} holds no pixel and ExpectFilled then demands a wholly
// black screen.
struct Bounds {
  int x0, y0, x1, y1;  // covered pixels [x0, x1) x [y0, y1)
};

// Every pixel is either the colour inside the bounds or black outside.
void ExpectFilled(const Pixels& p, Bounds b, uint32_t colour, const char* what) {
  int wrong = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      bool inside = x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1;
      // The count goes up only on a mismatch, since && stops first on a good pixel. The first
      // three mismatches are printed in full and the rest only add to the total, which keeps a
      // badly wrong frame from flooding the log.
      if (p[size_t(y) * SCREEN_WIDTH + x] != (inside ? colour : kBlack) && wrong++ < 3)
        ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << p[size_t(y) * SCREEN_WIDTH + x];
    }
  EXPECT_EQ(wrong, 0) << what;
}

TEST_F(DeviceTest, RectanglesCoverPixelCentresWithTopLeftRule) {
  struct Case {
    float x0, y0, x1, y1;
    Bounds covered;
  };
  // Pixel centres lie at whole coordinates, and an edge that hits a centre owns it only on the
  // left or top. The covered range is therefore ceil(x0) up to but not including ceil(x1): 10.5 to
  // 30.5 gives columns 11 to 30, and 20.25 to 40.0 gives rows 21 to 39.
  const Case cases[] = {
      {0, 0, 640, 480, {0, 0, 640, 480}},
      {100, 100, 200, 150, {100, 100, 200, 150}},
      {10.5f, 20.25f, 30.5f, 40.0f, {11, 21, 31, 40}},
      {10.01f, 20.99f, 10.99f, 21.01f, {0, 0, 0, 0}},  // misses every pixel centre
      {-50, -50, 3, 2, {0, 0, 3, 2}},                  // clipped to the screen
      {630.5f, 470, 700, 900, {631, 470, 640, 480}},
  };
  // The same table runs through both drawing routes, so the shortcut for rectangles must agree
  // with the general triangles to the pixel.
  for (bool fast : {true, false}) {
    SoftDeviceSetFastPaths(fast);
    for (const Case& c : cases) {
      DeviceClear(kBlack);
      DrawRect(c.x0, c.y0, c.x1, c.y1, kWhite);
      ExpectFilled(Read(), c.covered, kWhite, fast ? "fast path" : "triangles");
    }
  }
}

TEST_F(DeviceTest, FullScreenSpriteCoversTheScreenOnce) {
  InitQuadTemplates();
  CountingBlend();
  SetQuadColour(0xFF010203u);
  DeviceClear(kBlack);
  // Centre (320, 240) with half sizes 320 and 240 spans exactly 0 to 640 by 0 to 480. Under the
  // additive blend, a pixel on the quad's diagonal drawn by both triangles would read 0xFF020406
  // and fail.
  DrawSprite(-1, 320.0f, 240.0f, 320.0f, 240.0f, 0.0f, 0.0f, 1.0f, 1.0f);
  ExpectFilled(Read(), {0, 0, 640, 480}, 0xFF010203u, "full screen");
}

TEST_F(DeviceTest, AdjacentQuadsCoverEachPixelOnce) {
  // Grids of 6x6 quads sharing corners and edges: o + i * I + j * J. Integer lattices put edges and fan
  // diagonals exactly through pixel centres, where only the fill rule decides.
  struct Grid {
    const char* name;
    float ox, oy, ix, iy, jx, jy;
    double area, tolerance;
  };
  const float c = 23.7f * std::cos(0.3f), s = 23.7f * std::sin(0.3f);
  const Grid grids[] = {
      {"turned, fractional", 200.3f, 100.1f, c, s, -s, c, 36 * 23.7 * 23.7, 150},
      {"turned, integer", 450, 150, 8, 5, -5, 8, 36 * 89, 8},
      {"upright, integer", 20, 20, 10, 0, 0, 10, 3600, 0},
      {"upright, fractional", 3.3f, 400.5f, 7.37f, 0, 0, 3.25f, 44 * 19, 0},  // columns 4..47, rows 401..419
  };
  CountingBlend();
  for (const Grid& g : grids) {
    DeviceClear(kBlack);
    // Neighbouring quads get a shared corner from the same expression with the same i and j, so
    // its floats are identical bit for bit. Adding a cell's size to its own origin could round
    // differently and open gaps or overlaps that are not the rasteriser's doing.
    auto corner = [&](int i, int j) { return std::pair{g.ox + i * g.ix + j * g.jx, g.oy + i * g.iy + j * g.jy}; };
    for (int j = 0; j < 6; ++j)
      for (int i = 0; i < 6; ++i) {
        auto [x0, y0] = corner(i, j);
        auto [x1, y1] = corner(i + 1, j);
        auto [x2, y2] = corner(i + 1, j + 1);
        auto [x3, y3] = corner(i, j + 1);
        const QuadVertex q[4] = {{x0, y0, 0, 1, 0xFF010101u, 0, 0},
                                 {x1, y1, 0, 1, 0xFF010101u, 1, 0},
                                 {x2, y2, 0, 1, 0xFF010101u, 1, 1},
                                 {x3, y3, 0, 1, 0xFF010101u, 0, 1}};
        DeviceDrawQuad(q);
      }
    int covered = 0, twice = 0;
    for (uint32_t v : Read()) {
      covered += v != kBlack;
      // Any value other than black or a single 0xFF010101 means a pixel was hit more than once.
      // This check has no tolerance, even for the turned grids, whose covered total may vary.
      twice += v != kBlack && v != 0xFF010101u;
    }
    EXPECT_EQ(twice, 0) << g.name;
    EXPECT_NEAR(covered, g.area, g.tolerance) << g.name;
  }
}

// A 2x2 picture: red, green / blue, white.
Texture* Quadrants() { return MakeTexture(2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, kWhite}); }

// One negative half size reverses the winding of the corners, so the quad is culled. Two negatives
// reverse it twice, which leaves the winding as it was and the picture turned by 180 degrees.
TEST_F(DeviceTest, CullingHidesMirroredSizesAndTurnsDoublyNegativeOnes) {
  InitQuadTemplates();
  g_Textures[45] = Quadrants();
  struct Case {
    float hw, hh;
    bool drawn;
  };
  for (const Case& c : {Case{-20, 10, false}, Case{20, -10, false}, Case{-20, -10, true}}) {
    DeviceClear(kBlack);
    DrawSprite(45, 100, 100, c.hw, c.hh, 0, 0, 1, 1);
    Pixels p = Read();
    if (!c.drawn) {
      ExpectFilled(p, {0, 0, 0, 0}, kBlack, "culled");
      continue;
    }
    // Half a turn: the white texel at the top left, red at the bottom right.
    EXPECT_EQ(At(p, 81, 91), kWhite);
    EXPECT_EQ(At(p, 119, 91), 0xFF0000FFu);
    EXPECT_EQ(At(p, 81, 109), 0xFF00FF00u);
    EXPECT_EQ(At(p, 119, 109), 0xFFFF0000u);
    // The quad spans x 80 to 120, so column 79 is just outside on the left, and column 120 lies on
    // the right edge, which the fill rule leaves out.
    EXPECT_EQ(At(p, 79, 90), kBlack);
    EXPECT_EQ(At(p, 120, 109), kBlack);
  }
  DeviceReleaseTexture(g_Textures[45]);
  // The slot is emptied along with the release, so that a later test drawing sprite 45 doesn't
  // find a dangling pointer.
  g_Textures[45] = nullptr;
}

TEST_F(DeviceTest, QuarterTurnPutsTopLeftCornerAtTheRight) {
  InitQuadTemplates();
  g_Textures[45] = Quadrants();
  DeviceClear(kBlack);
  DrawSpriteRotated(45, 100, 100, 10, 5, 3.14159265f / 2, 0, 0, 1, 1);
  // The top left corner starts at (-10, -5) from the centre. A clockwise quarter turn with y
  // pointing down maps (x, y) to (-y, x), giving (5, -10), hence (105, 90). The tolerance allows
  // for the rounded value of pi.
  EXPECT_NEAR(g_Quad[0].x, 105.0f, 1e-4);
  EXPECT_NEAR(g_Quad[0].y, 90.0f, 1e-4);
  Pixels p = Read();
  int covered = 0;
  for (uint32_t v : p) covered += v != kBlack;
  // The 20 by 10 sprite becomes 10 wide and 20 high, with no pixel gained or lost in the turn.
  EXPECT_EQ(covered, 10 * 20);
  // Turned clockwise: the picture's top row runs down the right side.
  EXPECT_EQ(At(p, 104, 90), 0xFFFF0000u);
  EXPECT_EQ(At(p, 104, 109), 0xFF00FF00u);
  EXPECT_EQ(At(p, 96, 90), 0xFF0000FFu);
  EXPECT_EQ(At(p, 96, 109), kWhite);
  DeviceReleaseTexture(g_Textures[45]);
  g_Textures[45] = nullptr;
}

TEST_F(DeviceTest, PointSamplingShowsHardTexelEdges) {
  Texture* t = Quadrants();
  DeviceSetTexture(t);
  for (float scale : {32.0f, 3.0f}) {  // a power of two and an inexact step
    DeviceClear(kBlack);
    DrawRect(0, 0, 2 * scale, 2 * scale, kWhite);
    Pixels p = Read();
    for (int y = 0; y < int(2 * scale); ++y)
      for (int x = 0; x < int(2 * scale); ++x) {
        // Pixel x samples u = x / (2 * scale). At x = scale that is exactly 0.5, the border
        // between the texels, and it must belong to the second one. With scale 3 the step is 1/6,
        // which a float can't hold exactly, so accumulated error would show up here.
        uint32_t want = (y < scale ? (x < scale ? 0xFFFF0000u : 0xFF00FF00u) : (x < scale ? 0xFF0000FFu : kWhite));
        ASSERT_EQ(At(p, x, y), want) << "scale " << scale << " at " << x << "," << y;
      }
  }
  DeviceReleaseTexture(t);
}

TEST_F(DeviceTest, CoordinatesWrapAndMirror) {
  // A 4x1 strip of distinct texels, drawn 2 pixels a texel at half-pixel offsets so centres hit texel centres.
  const Pixels strip = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
  Texture* t = MakeTexture(4, 1, strip);
  DeviceSetTexture(t);
  struct Case {
    const char* name;
    float u0, u1;
    int texels[8];  // texel index under pixels 0, 2, 4, ... of the 16-pixel quad
  };
  // In "negative", pixel 0 samples u = -1 + 0.5 / 8 = -0.9375, or -3.75 texels. Rounded down and
  // wrapped this is texel 0; cutting towards zero would give texel 1. In "mirrored", pixel 0
  // samples 0.9375, or 3.75 texels, which is texel 3, and u falls from there.
  const Case cases[] = {
      {"repeat", 0, 2, {0, 1, 2, 3, 0, 1, 2, 3}},
      {"negative", -1, 1, {0, 1, 2, 3, 0, 1, 2, 3}},
      {"offset", 0.5f, 2.5f, {2, 3, 0, 1, 2, 3, 0, 1}},
      {"mirrored", 1, -1, {3, 2, 1, 0, 3, 2, 1, 0}},
  };
  for (bool fast : {true, false}) {
    SoftDeviceSetFastPaths(fast);
    for (const Case& c : cases) {
      DeviceClear(kBlack);
      DrawRect(-0.5f, -0.5f, 15.5f, 3.5f, kWhite, c.u0, 0, c.u1, 5);  // v repeats too
      Pixels p = Read();
      for (int i = 0; i < 8; ++i)
        for (int y = 0; y < 4; ++y) {
          EXPECT_EQ(At(p, 2 * i, y), strip[c.texels[i]]) << c.name << " pixel " << 2 * i;
          EXPECT_EQ(At(p, 2 * i + 1, y), strip[c.texels[i]]) << c.name << " pixel " << 2 * i + 1;
        }
    }
  }
  DeviceReleaseTexture(t);
}

TEST_F(DeviceTest, BlendModesAndTextureStage) {
  enum Blend { Off, Normal, Additive };
  struct Case {
    const char* name;
    Blend blend;
    TextureAlphaOp op;
    uint32_t texel, vertex, below, expected;
  };
  // Products are divided by 255 and rounded to nearest. "colour modulates": 200 * 128 / 255 =
  // 100.4 gives 0x64. "both alphas": 128 * 128 / 255 gives alpha 64, so red is 0x40 and blue keeps
  // 191, 0xBF. "additive saturates": 100 + 200 stops at 255 and doesn't carry into the next
  // channel. The select-texture row has vertex alpha 0, so it fails if that alpha is used.
  const Case cases[] = {
      {"no blend ignores alpha", Off, ALPHAOP_MODULATE, 0x00204060u, kWhite, 0xFF0000FFu, 0xFF204060u},
      {"colour modulates", Off, ALPHAOP_MODULATE, 0xFFC86432u, 0xFF80FF00u, kBlack, 0xFF646400u},
      {"normal, texel alpha", Normal, ALPHAOP_SELECT_TEXTURE, 0x80FF0000u, 0x00FFFFFFu, 0xFF0000FFu, 0xFF80007Fu},
      {"normal, modulated alpha", Normal, ALPHAOP_MODULATE, 0xFFFF0000u, 0x80FFFFFFu, 0xFF0000FFu, 0xFF80007Fu},
      {"normal, both alphas", Normal, ALPHAOP_MODULATE, 0x80FF0000u, 0x80FFFFFFu, 0xFF0000FFu, 0xFF4000BFu},
      {"normal, transparent texel", Normal, ALPHAOP_MODULATE, 0x00FF0000u, kWhite, 0xFF123456u, 0xFF123456u},
      {"normal, opaque", Normal, ALPHAOP_MODULATE, 0xFFFF0000u, kWhite, 0xFF123456u, 0xFFFF0000u},
      {"additive saturates", Additive, ALPHAOP_MODULATE, 0xFF646464u, kWhite, 0xFFC80A00u, 0xFFFF6E64u},
      {"additive scaled by alpha", Additive, ALPHAOP_MODULATE, 0xFFFFFFFFu, 0x40FFFFFFu, 0xFF102030u, 0xFF506070u},
      {"additive, alpha 0", Additive, ALPHAOP_MODULATE, 0xFFFFFFFFu, 0x00FFFFFFu, 0xFF102030u, 0xFF102030u},
  };
  for (const Case& c : cases) {
    Texture* t = MakeTexture(1, 1, {c.texel});
    DeviceClear(c.below);
    DeviceSetTextureAlphaOp(c.op);
    DeviceSetAlphaBlendEnable(c.blend != Off);
    DeviceSetSrcBlend(BLEND_SRCALPHA);
    DeviceSetDestBlend(c.blend == Additive ? BLEND_ONE : BLEND_INVSRCALPHA);
    DeviceSetTexture(t);
    DrawRect(10, 10, 20, 20, c.vertex);
    Pixels p = Read();
    EXPECT_EQ(At(p, 15, 15), c.expected) << c.name << std::hex << " got " << At(p, 15, 15);
    EXPECT_EQ(At(p, 9, 15), c.below | 0xFF000000u) << c.name;
    DeviceReleaseTexture(t);
  }
}

// Sets no blend or alpha state on purpose: it relies on the fixture's new device and checks the
// defaults themselves.
TEST_F(DeviceTest, FreshStateCopiesTexels) {
  Texture* t = MakeTexture(1, 1, {0x00336699u});
  DeviceClear(kWhite);
  DeviceSetTexture(t);
  DrawRect(0, 0, 4, 4, 0x00FFFFFFu);  // no blend, select-texture alpha: the texel's colour, alpha ignored
  EXPECT_EQ(At(Read(), 1, 1), 0xFF336699u);
  DeviceReleaseTexture(t);
}

TEST_F(DeviceTest, LoadedTexturesKeyGreenAndKeepOneAlphaBit) {
  softtest::PngSpec spec{4, 1, 8, PNG_COLOR_TYPE_RGBA};
  // The key is compared with the full texel, alpha included, before alpha is reduced to one bit.
  // The third texel, green with alpha 128, differs from 0xFF00FF00 at that moment and survives. In
  // the opposite order it would turn opaque first and then be keyed out.
  spec.rows = {{0, 255, 0, 255, 0, 254, 0, 255, 0, 255, 0, 128, 200, 0, 0, 100}};
  std::string path = softtest::TempPath("sprite.png");
  softtest::WritePng(path, spec);
  Texture* t = nullptr;
  ASSERT_EQ(DeviceLoadTexture(path.c_str(), 0xFF00FF00u, &t), 0);
  int w = 0, h = 0;
  DeviceTextureSize(t, &w, &h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 1);
  DeviceClear(0xFF0000FFu);
  DeviceSetTextureAlphaOp(ALPHAOP_MODULATE);
  DeviceSetAlphaBlendEnable(true);
  DeviceSetSrcBlend(BLEND_SRCALPHA);
  DeviceSetDestBlend(BLEND_INVSRCALPHA);
  DeviceSetTexture(t);
  DrawRect(0, 0, 4, 1, kWhite);
  Pixels p = Read();
  EXPECT_EQ(At(p, 0, 0), 0xFF0000FFu);  // keyed
  EXPECT_EQ(At(p, 1, 0), 0xFF00FE00u);
  EXPECT_EQ(At(p, 2, 0), 0xFF00FF00u);  // half-transparent green became opaque, not keyed
  EXPECT_EQ(At(p, 3, 0), 0xFF0000FFu);  // alpha below half dropped
  // A failed load must leave the caller's pointer alone; the release below still needs it.
  Texture* untouched = t;
  EXPECT_NE(DeviceLoadTexture(softtest::TempPath("absent.png").c_str(), 0xFF00FF00u, &t), 0);
  EXPECT_EQ(t, untouched);
  DeviceReleaseTexture(t);
}

TEST_F(DeviceTest, TextureChangesAfterADrawDoNotReachIt) {
  Texture* t = MakeTexture(1, 1, {0xFF112233u});
  DeviceClear(kBlack);
  DeviceSetTexture(t);
  DrawRect(0, 0, 10, 10, kWhite);
  const uint32_t next = 0xFF445566u;
  // The update falls between two draws of the same texture. If drawing is put off until the read,
  // the first rectangle must still use the texels it was issued with.
  DeviceUpdateTexture(t, &next, 1);
  DrawRect(10, 0, 20, 10, kWhite);
  DeviceReleaseTexture(t);  // released with a draw still to be made of it
  Pixels p = Read();
  EXPECT_EQ(At(p, 5, 5), 0xFF112233u);
  EXPECT_EQ(At(p, 15, 5), 0xFF445566u);
}

TEST_F(DeviceTest, PresentShowsTheFrameAndPicturesBypassTheBackBuffer) {
  DeviceClear(0xFF204080u);
  DrawRect(0, 0, 1, 1, kWhite);
  ASSERT_EQ(DevicePresent(), 0);
  const uint32_t* front = SoftDeviceFrontBuffer();
  EXPECT_EQ(front[0], kWhite);
  EXPECT_EQ(front[1], 0xFF204080u);

  // A 2x2 picture scaled over the whole screen, alpha ignored.
  const uint32_t picture[] = {0x00000001u, 0x00000002u, 0, 0x00000003u, 0x00000004u, 0};  // pitch 3
  DevicePresentImage(picture, 2, 2, 3);
  // Each picture pixel fills 320 by 240 screen pixels, so the colour changes between columns 319
  // and 320 and between rows 239 and 240. The pointer fetched before this call is reused, so the
  // front buffer must stay at the same address.
  EXPECT_EQ(front[0], 0xFF000001u);
  EXPECT_EQ(front[319], 0xFF000001u);
  EXPECT_EQ(front[320], 0xFF000002u);
  EXPECT_EQ(front[239 * 640 + 639], 0xFF000002u);
  EXPECT_EQ(front[240 * 640], 0xFF000003u);
  EXPECT_EQ(front[479 * 640 + 639], 0xFF000004u);
  Pixels p = Read();
  EXPECT_EQ(At(p, 0, 0), kWhite);
  EXPECT_EQ(At(p, 5, 5), 0xFF204080u);
}

}  // namespace
