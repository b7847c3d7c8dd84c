// The OpenGL devices draw the fixture frames as the rules of device.h say, and as the reference device does.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/image.h"
#include "platform/device.h"
#include "platform/font.h"
#include "platform/sdl/sdl_internal.h"
#include "platform_sdl/test_window.h"
#include "shell/graphics.h"
#include "shell/sprite.h"

namespace {

constexpr int kPixels = SCREEN_WIDTH * SCREEN_HEIGHT;
using Frame = std::vector<uint32_t>;

// Game-like pictures: 1-bit alpha tiles, an 8-bit alpha glow, a keyed PNG.
constexpr int kTilesW = 5, kTilesH = 3;
uint32_t TileTexel(int x, int y) {
  uint32_t i = static_cast<uint32_t>(y * kTilesW + x);
  uint32_t alpha = (x + y) % 4 == 3 ? 0u : 0xFFu;
  return alpha << 24 | (40 + i * 14) << 16 | (200 - i * 11) << 8 | (i * 37 % 256);
}
constexpr int kGlowSide = 8;
uint32_t GlowTexel(int x, int y) {
  int d = (x - 4) * (x - 4) + (y - 4) * (y - 4);
  uint32_t a = d >= 16 ? 0u : static_cast<uint32_t>(255 - d * 15);
  return a << 24 | 0xFF8000u | static_cast<uint32_t>(x * 30);
}
constexpr int kKeyedW = 6, kKeyedH = 4;
uint32_t KeyedPixel(int x, int y) {
  return (x + 2 * y) % 3 == 0 ? 0xFF00FF00u : 0xFF000000u | (x * 40) << 16 | (y * 60);
}

constexpr int kTiles = 5, kGlow = 6, kKeyed = 7;  // texture slots the fixtures use

uint32_t Modulate(uint32_t texel, uint32_t colour) {
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t t = texel >> shift & 0xFF, c = colour >> shift & 0xFF;
    out |= (t * c + 127) / 255 << shift;
  }
  return out;
}

// Everything a frame draws with, made on the device under test.
struct Fixture {
  Font* font = nullptr;
};

void DrawPlain(float x0, float y0, float x1, float y1, uint32_t colour) {
  SetQuadColour(colour);
  DrawSprite(-1, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, 0, 0, 1, 1);
}

// The fixture frames, drawn in this order on one device (state carries over as in the game).
void FreshDefaults(const Fixture&) {
  DeviceClear(0xFF102030);
  SetQuadColour(0xFF80FF40);
  DrawSprite(kTiles, 150, 130, 50, 30, 0, 0, 1, 1);  // blend off: transparent texels show their colour
  DrawPlain(300.5f, 50, 340.5f, 90, 0xFFFF0000);     // edges between pixel centres
}

void NormalBlend(const Fixture&) {
  SetSceneRenderStates();
  DeviceClear(0xFF204060);
  SetQuadColour(0xFFFFFFFF);
  DrawSprite(kTiles, 320, 240, 320, 240, 0, 0, 8, 8);  // a background that repeats the picture
  SetQuadColour(0x80FFC040);
  DrawSprite(kGlow, 200, 200, 64, 48, 0, 0, 1, 1);
  DrawPlain(400, 100, 600, 400, 0x60000000);
}

void AdditiveBlend(const Fixture&) {
  SetSceneRenderStates();
  DeviceClear(0xFF202020);
  SetAdditiveBlend();
  SetQuadColour(0xC0FFFFFF);
  DrawSprite(kGlow, 300, 240, 120, 120, 0, 0, 1, 1);
  SetQuadColour(0x804080FF);
  DrawSprite(kGlow, 360, 260, 100, 80, 0, 0, 1, 1);
  DrawSprite(kTiles, 100, 100, 40, 30, 0, 0, 1, 1);
  SetNormalBlend();
}

void Wrap(const Fixture&) {
  DeviceClear(0xFF000000);
  SetQuadColour(0xFFFFFFFF);
  DrawSprite(kTiles, 320.5f, 240.25f, 150.25f, 90.5f, -1.25f, 0.3f, 2.75f, 1.3f);
  DrawSprite(kTiles, 80, 400, 64, 48, 0.5f, 0.5f, 1.5f, 1.5f);
}

void MirroredAndRotated(const Fixture&) {
  DeviceClear(0xFF303030);
  SetQuadColour(0xFFFFFFFF);
  DrawSprite(kTiles, 100, 80, 50, 30, 1, 0, 0, 1);    // mirrored left to right
  DrawSprite(kTiles, 250, 80, 50, 30, 0, 1, 1, 0);    // upside down
  DrawSprite(kTiles, 400, 80, -50, 30, 0, 0, 1, 1);   // one negative half size: culled
  DrawSprite(kTiles, 550, 80, -50, -30, 0, 0, 1, 1);  // both negative: half a turn
  DrawSpriteRotated(kTiles, 150, 300, 80, 40, 30 * g_DegToRad, 0, 0, 1, 1);
  DrawSpriteRotated(kTiles, 350, 300, 10, 5, 3.14159265f / 2, 0, 0, 1, 1);
  SetQuadColour(0xA0FFFFFF);
  DrawSpriteRotated(kGlow, 500.25f, 320.75f, 70, 50, -0.7f, 0, 0, 1, 1);
}

void Keyed(const Fixture&) {
  DeviceClear(0xFF4080C0);
  SetQuadColour(0xFFFFFFFF);
  DrawSprite(kKeyed, 320, 240, 180, 120, 0, 0, 1, 1);
  DrawSprite(kKeyed, 80, 60, -30, -20, 0, 0, 1, 1);
}

void Text(const Fixture& f) {
  DeviceClear(0xFF203040);
  SetAdditiveBlend();
  const DeviceState before = DeviceCurrentState();
  FontDrawText(f.font, "遊び方\nボールを\x82\xA0\xFF打つ", 10, 370, 0xFFFFFFFF);
  FontDrawText(f.font, "push", 600, -6, 0xC0FF8080);
  FontDrawText(f.font, "\nEdge", -10, 455, 0xFF80FF80);
  const DeviceState& after = DeviceCurrentState();
  EXPECT_EQ(after.alphaBlend, before.alphaBlend);
  EXPECT_EQ(after.srcBlend, before.srcBlend);
  EXPECT_EQ(after.destBlend, before.destBlend);
  EXPECT_EQ(after.alphaOp, before.alphaOp);
  EXPECT_EQ(after.texture, before.texture);
  // Drawn with the game's additive state, which the text must have put back on the device too.
  SetQuadColour(0x80FF0000);
  DrawSprite(kTiles, 320, 380, 100, 20, 0, 0, 1, 1);
  SetNormalBlend();
}

struct FixtureFrame {
  const char* name;
  void (*draw)(const Fixture&);
};
constexpr FixtureFrame kFrames[] = {
    {"fresh defaults", FreshDefaults},
    {"normal blend", NormalBlend},
    {"additive blend", AdditiveBlend},
    {"wrap", Wrap},
    {"mirrored and rotated", MirroredAndRotated},
    {"keyed", Keyed},
    {"text", Text},
};
constexpr int kFrameCount = sizeof kFrames / sizeof kFrames[0];

const char* ForcedName(DeviceKind kind) {
  return kind == DeviceKind::GlHardware ? "gl33" : kind == DeviceKind::GlBasic ? "gl21" : "reference";
}

// Makes the device of the kind in the window (forced, so software OpenGL serves too) and readies the quad;
// false, with the window destroyed, when that kind cannot be made here.
bool MakeDevice(DeviceKind kind, WindowHandle window, bool windowed = true) {
  setenv("PELLOX_DEVICE", ForcedName(kind), 1);
  if (!DeviceCreate(kind, window, windowed) || DeviceCurrentKind() != kind) {
    PlatformDestroyWindow(window);
    return false;
  }
  InitQuadTemplates();
  return true;
}

// The tile picture into its slot.
void LoadTiles() {
  uint32_t tiles[kTilesW * kTilesH];
  for (int i = 0; i < kTilesW * kTilesH; ++i) tiles[i] = TileTexel(i % kTilesW, i / kTilesW);
  g_Textures[kTiles] = DeviceCreateTexture(kTilesW, kTilesH);
  DeviceUpdateTexture(g_Textures[kTiles], tiles, kTilesW);
}

// Makes the device of the kind in the test window and draws every fixture frame; empty when it cannot be made.
std::vector<Frame> DrawFrames(DeviceKind kind) {
  WindowHandle window = OpenTestWindow(ForcedName(kind));
  if (!window || !MakeDevice(kind, window)) return {};
  for (Texture*& t : g_Textures) t = nullptr;
  LoadTiles();
  uint32_t glow[kGlowSide * kGlowSide], keyed[kKeyedW * kKeyedH];
  for (int y = 0; y < kGlowSide; ++y)
    for (int x = 0; x < kGlowSide; ++x) glow[y * kGlowSide + x] = GlowTexel(x, y);
  for (int y = 0; y < kKeyedH; ++y)
    for (int x = 0; x < kKeyedW; ++x) keyed[y * kKeyedW + x] = KeyedPixel(x, y);
  g_Textures[kGlow] = DeviceCreateTexture(kGlowSide, kGlowSide);
  DeviceUpdateTexture(g_Textures[kGlow], glow, kGlowSide);
  Fixture fixture;
  const std::string png = testing::TempDir() + "pellox_keyed-" + std::to_string(::getpid()) + ".png";
  EXPECT_TRUE(WritePngFile(png.c_str(), keyed, kKeyedW, kKeyedH));
  EXPECT_EQ(LoadTexture(kKeyed, png.c_str(), kColourKeyGreen), 0);
  std::remove(png.c_str());
  fixture.font = FontCreate(16, 13, "HGSゴシックE");
  EXPECT_NE(fixture.font, nullptr);

  std::vector<Frame> frames;
  for (const FixtureFrame& f : kFrames) {
    f.draw(fixture);
    Frame pixels(kPixels);
    EXPECT_TRUE(DeviceReadPixels(pixels.data())) << f.name;
    frames.push_back(std::move(pixels));
  }
  FontRelease(fixture.font);
  ReleaseDirect3D();
  PlatformDestroyWindow(window);
  return frames;
}

class GlDeviceTest : public testing::TestWithParam<DeviceKind> {};

// Pixels the rules of device.h fix exactly, whatever rasteriser draws them.
TEST_P(GlDeviceTest, DrawsByTheDeviceRules) {
  std::vector<Frame> frames = DrawFrames(GetParam());
  if (frames.empty()) FAIL() << "no OpenGL device of this kind";
  struct Probe {
    int frame, x, y;
    uint32_t expected;
    const char* what;
  };
  const Probe probes[] = {
      {0, 100, 100, Modulate(TileTexel(0, 0), 0xFF80FF40), "top-left pixel is inside"},
      {0, 120, 110, Modulate(TileTexel(1, 0), 0xFF80FF40), "texel edge on a pixel centre: the right texel"},
      {0, 130, 140, Modulate(TileTexel(1, 2), 0xFF80FF40), "a transparent texel with blending off"},
      {0, 199, 159, Modulate(TileTexel(4, 2), 0xFF80FF40), "bottom-right pixel is inside"},
      {0, 200, 130, 0xFF102030, "right edge is outside"},
      {0, 150, 160, 0xFF102030, "bottom edge is outside"},
      {0, 99, 130, 0xFF102030, "left of the quad"},
      {0, 320, 70, 0xFFFF0000, "no texture draws white times the colour"},
      {0, 300, 70, 0xFF102030, "pixel centre 300 lies left of the edge at 300.5"},
      {0, 340, 70, 0xFFFF0000, "pixel centre 340 lies left of the edge at 340.5"},
      {1, 0, 0, TileTexel(0, 0), "full-screen quad starts at pixel 0"},
      {1, 639, 479, TileTexel(4, 2), "and ends at pixel 639, 479, repeating"},
      {1, 80, 0, TileTexel(0, 0), "wrapped back to texel 0"},
      {3, 40, 360, TileTexel(3, 1), "coordinates from 0.5 start mid-picture"},
      {4, 51, 50, TileTexel(4, 0), "mirrored: the top-left shows the top-right texel"},
      {4, 50, 50, TileTexel(0, 0), "mirrored: u = 1 on the left edge wraps to texel 0"},
      {4, 200, 51, TileTexel(0, 2), "upside down: the top-left shows the bottom-left texel"},
      {4, 400, 80, 0xFF303030, "one negative half size is culled"},
      {4, 501, 51, TileTexel(4, 2), "both negative: the top-left shows the bottom-right texel"},
      {5, 150, 130, 0xFF4080C0, "a key-green pixel is transparent"},
      {5, 210, 130, KeyedPixel(1, 0), "the others are opaque"},
  };
  for (const Probe& p : probes) {
    uint32_t got = frames[p.frame][p.y * SCREEN_WIDTH + p.x];
    uint32_t want = p.expected | 0xFF000000u;
    EXPECT_EQ(got, want) << kFrames[p.frame].name << " (" << p.x << "," << p.y << "): " << p.what;
  }
}

TEST_P(GlDeviceTest, MatchesTheReferenceDevice) {
  std::vector<Frame> gl = DrawFrames(GetParam());
  if (gl.empty()) FAIL() << "no OpenGL device of this kind";
  std::vector<Frame> ref = DrawFrames(DeviceKind::Reference);
  if (ref.empty()) FAIL() << "no reference device";
  constexpr int kChannelTolerance = 2;
  for (int f = 0; f < kFrameCount; ++f) {
    int worst = 0, differing = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < kPixels; ++i) {
      int d = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        int c = std::abs(static_cast<int>(gl[f][i] >> shift & 0xFF) - static_cast<int>(ref[f][i] >> shift & 0xFF));
        d = std::max(d, c);
      }
      worst = std::max(worst, d);
      if (d > kChannelTolerance && differing++ == 0) {
        firstX = i % SCREEN_WIDTH;
        firstY = i / SCREEN_WIDTH;
      }
    }
    // Rotated edges may snap differently by a fraction of a pixel; that is a handful of pixels, no more.
    EXPECT_LE(differing, 8) << kFrames[f].name << ": first at (" << firstX << "," << firstY << "), worst " << worst;
  }
}

// What the window shows after a present, read back from the offscreen driver's window surface
// (GL rows bottom first); empty when the driver cannot be read back that way.
Frame ReadWindow(int width, int height) {
  if (std::string(SDL_GetCurrentVideoDriver()) != "offscreen") return {};
  auto bind = reinterpret_cast<PFNGLBINDFRAMEBUFFERPROC>(SDL_GL_GetProcAddress("glBindFramebuffer"));
  auto read = reinterpret_cast<decltype(&glReadPixels)>(SDL_GL_GetProcAddress("glReadPixels"));
  Frame pixels(static_cast<size_t>(width) * height);
  bind(GL_FRAMEBUFFER, 0);
  read(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  DeviceBeginScene();  // the game's frame is drawn into again
  return pixels;
}

// The window shows the picture upright; so does a movie picture.
TEST_P(GlDeviceTest, PresentShowsThePictureUpright) {
  WindowHandle window = OpenTestWindow(ForcedName(GetParam()));
  ASSERT_NE(window, nullptr);
  if (!MakeDevice(GetParam(), window)) FAIL() << "no OpenGL device of this kind";
  DeviceClear(0xFF000040);
  DrawPlain(0, 0, 100, 50, 0xFFFF0000);  // a mark in the top-left corner
  ASSERT_GE(DevicePresent(), 0);
  Frame shown = ReadWindow(SCREEN_WIDTH, SCREEN_HEIGHT);
  if (shown.empty()) {
    ReleaseDirect3D();
    PlatformDestroyWindow(window);
    FAIL() << "the window cannot be read back with this video driver (the tests use offscreen)";
  }
  auto at = [&](int x, int y) {
    return shown[static_cast<size_t>(SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH + x] | 0xFF000000u;
  };
  EXPECT_EQ(at(0, 0), 0xFFFF0000u);
  EXPECT_EQ(at(99, 49), 0xFFFF0000u);
  EXPECT_EQ(at(100, 0), 0xFF000040u);
  EXPECT_EQ(at(0, 50), 0xFF000040u);

  const uint32_t movie[4] = {0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFFFFFFFFu};  // 2x2, top row first
  DevicePresentImage(movie, 2, 2, 2);
  shown = ReadWindow(SCREEN_WIDTH, SCREEN_HEIGHT);
  EXPECT_EQ(at(10, 10), movie[0]);
  EXPECT_EQ(at(629, 10), movie[1]);
  EXPECT_EQ(at(10, 469), movie[2]);
  ReleaseDirect3D();
  PlatformDestroyWindow(window);
}

// The game's shut-down order: its window goes first, its pictures and the device after. Nothing of OpenGL is
// left by then to be called, and a new window takes a new device as at start-up.
TEST_P(GlDeviceTest, OutlivesItsWindowInTheGamesShutDownOrder) {
  WindowHandle window = OpenTestWindow(ForcedName(GetParam()));
  ASSERT_NE(window, nullptr);
  if (!MakeDevice(GetParam(), window)) FAIL() << "no OpenGL device of this kind";
  LoadTiles();
  DeviceClear(0xFF102030);
  ASSERT_GE(DevicePresent(), 0);

  PlatformDestroyWindow(window);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr) << "a context outlived its window";
  // The rest of the frame after an error box: every call is harmless without a context (EGL crashed here).
  DeviceBeginScene();
  DeviceClear(0xFF000000);
  SetSceneRenderStates();
  SetAdditiveBlend();
  SetQuadColour(0x80FFFFFF);
  DrawSprite(kTiles, 320, 240, 100, 100, 0, 0, 1, 1);
  Texture* late = DeviceCreateTexture(4, 4);
  EXPECT_NE(late, nullptr) << "a picture loaded after the window has gone is still a record";
  const uint32_t texels[16] = {};
  DeviceUpdateTexture(late, texels, 4);
  DeviceSetTexture(late);
  DrawSprite(-1, 10, 10, 5, 5, 0, 0, 1, 1);
  DeviceEndScene();
  EXPECT_GE(DevicePresent(), 0);
  DevicePresentImage(texels, 4, 4, 4);
  DeviceReleaseTexture(late);
  ReleaseDirect3D();
  EXPECT_EQ(g_Textures[kTiles], nullptr);
  EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);

  window = OpenTestWindow(ForcedName(GetParam()));
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(DeviceCreate(GetParam(), window, true));
  EXPECT_EQ(DeviceCurrentKind(), GetParam());
  DeviceClear(0xFF405060);
  Frame pixels(kPixels);
  ASSERT_TRUE(DeviceReadPixels(pixels.data()));
  EXPECT_EQ(pixels[0] | 0xFF000000u, 0xFF405060u);
  ReleaseDirect3D();
  PlatformDestroyWindow(window);
}

TEST(Letterbox, KeepsTheAspectWithBlackBars) {
  struct Case {
    int w, h;
    SDL_Rect r;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},     {800, 480, {80, 0, 640, 480}},  {1920, 1080, {240, 0, 1440, 1080}},
      {1280, 1024, {0, 32, 1280, 960}}, {1024, 768, {0, 0, 1024, 768}},
  };
  for (const Case& c : cases) {
    SDL_Rect r = SdlLetterbox(c.w, c.h);
    EXPECT_TRUE(r.x == c.r.x && r.y == c.r.y && r.w == c.r.w && r.h == c.r.h)
        << c.w << "x" << c.h << " gave " << r.w << "x" << r.h << "+" << r.x << "+" << r.y;
  }
}

// Present, a movie picture and a reset leave the back buffer, the textures and the drawing state alone.
class PresentTest : public testing::TestWithParam<DeviceKind> {};

TEST_P(PresentTest, PresentingAndResettingKeepTheGamesFrameAndState) {
  WindowHandle window = OpenTestWindow(ForcedName(GetParam()));
  ASSERT_NE(window, nullptr);
  if (!MakeDevice(GetParam(), window)) FAIL() << "no device of this kind";
  LoadTiles();
  auto draw = [] {
    DeviceClear(0xFF102030);
    SetQuadColour(0x80FFFFFF);
    DrawSprite(kTiles, 320, 240, 200, 100, 0, 0, 2, 1);
  };
  SetSceneRenderStates();
  draw();
  Frame before(kPixels), after(kPixels), redrawn(kPixels);
  ASSERT_TRUE(DeviceReadPixels(before.data()));

  EXPECT_GE(DevicePresent(), 0);
  std::vector<uint32_t> movie(96 * 54, 0xFFFF00FFu);
  DevicePresentImage(movie.data(), 96, 54, 96);
  ASSERT_TRUE(DeviceReadPixels(after.data()));
  EXPECT_EQ(after, before) << "present or the movie picture changed the back buffer";

  EXPECT_GE(DeviceReset(), 0);
  draw();  // same texture, same blend and alpha state as before the reset
  ASSERT_TRUE(DeviceReadPixels(redrawn.data()));
  EXPECT_EQ(redrawn, before) << "the reset lost a texture or a drawing state";
  EXPECT_GE(DevicePresent(), 0);

  ReleaseDirect3D();
  PlatformDestroyWindow(window);
}

// Full screen asks the display to wait for the vertical retrace, the window to present at once, on every kind.
TEST_P(PresentTest, FullScreenWaitsForTheRetraceAndTheWindowPresentsAtOnce) {
  for (bool windowed : {true, false}) {
    WindowHandle window = OpenTestWindow(ForcedName(GetParam()));
    ASSERT_NE(window, nullptr);
    if (!MakeDevice(GetParam(), window, windowed)) FAIL() << "no device of this kind";
    const SdlPresentSync sync = SdlLastPresentSync();
    EXPECT_EQ(sync.askedRetrace, !windowed) << (windowed ? "window" : "full screen");
    EXPECT_TRUE(!sync.displaySyncs || sync.askedRetrace) << "a window waits for the display";
    DeviceClear(0xFF102030);
    EXPECT_GE(DevicePresent(), 0) << "presents whether or not the display syncs";
    ReleaseDirect3D();
    PlatformDestroyWindow(window);
  }
}

// The reference device's frame reaches the window pixel for pixel in a window, and scaled by the nearest
// pixel with black bars at full-screen sizes (read back from the offscreen driver's window framebuffer).
TEST(ReferencePresent, ShowsTheFrameLetterboxedWithItsPixelsUnchanged) {
  WindowHandle window = OpenTestWindow();
  ASSERT_NE(window, nullptr);
  if (std::string(SDL_GetCurrentVideoDriver()) != "offscreen") {
    PlatformDestroyWindow(window);
    FAIL() << "the window is read back through the offscreen driver, not " << SDL_GetCurrentVideoDriver();
  }
  ASSERT_TRUE(MakeDevice(DeviceKind::Reference, window));
  Frame frame(kPixels);
  for (int i = 0; i < kPixels; ++i) frame[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  struct Size {
    int w, h;
  };
  for (Size size : {Size{640, 480}, Size{1280, 1024}, Size{1280, 960}, Size{1000, 700}}) {
    SDL_SetWindowSize(SdlWindow(), size.w, size.h);
    DevicePresentImage(frame.data(), SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH);
    SDL_Surface* screen = SDL_GetWindowSurface(SdlWindow());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->w, size.w);
    const SDL_Rect r = SdlLetterbox(screen->w, screen->h);
    int wrong = 0;
    for (int y = 0; y < screen->h; ++y)
      for (int x = 0; x < screen->w; ++x) {
        const uint32_t got =
            *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(screen->pixels) + y * screen->pitch + x * 4);
        uint32_t want = 0;
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) {
          const int sx = int(int64_t(2 * (x - r.x) + 1) * SCREEN_WIDTH / (2 * r.w));
          const int sy = int(int64_t(2 * (y - r.y) + 1) * SCREEN_HEIGHT / (2 * r.h));
          want = frame[size_t(sy) * SCREEN_WIDTH + sx];
        }
        wrong += (got & 0xFFFFFFu) != (want & 0xFFFFFFu);
      }
    EXPECT_EQ(wrong, 0) << size.w << "x" << size.h;
  }
  SDL_SetWindowSize(SdlWindow(), SCREEN_WIDTH, SCREEN_HEIGHT);
  ReleaseDirect3D();
  PlatformDestroyWindow(window);
}

// Unforced, OpenGL is taken only where it is hardware accelerated; forced, each kind is made anyway.
TEST(DeviceChoice, SoftwareOpenGLIsDeclinedUnlessForced) {
  using GetStringFn = const GLubyte* (*)(GLenum);
  for (DeviceKind kind : {DeviceKind::GlHardware, DeviceKind::GlBasic}) {
    WindowHandle window = OpenTestWindow(ForcedName(kind));
    ASSERT_NE(window, nullptr);
    unsetenv("PELLOX_DEVICE");
    bool made = DeviceCreate(kind, window, true);
    std::string renderer;
    auto readRenderer = [&] {
      auto get = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
      const GLubyte* r = get ? get(GL_RENDERER) : nullptr;
      renderer = r ? reinterpret_cast<const char*>(r) : "";
    };
    if (made) {
      readRenderer();
      EXPECT_EQ(renderer.find("llvmpipe"), std::string::npos) << "a software rasterizer was taken: " << renderer;
      ReleaseDirect3D();
      PlatformDestroyWindow(window);
      continue;
    }
    setenv("PELLOX_DEVICE", ForcedName(kind), 1);
    if (DeviceCreate(kind, window, true)) {
      readRenderer();
      EXPECT_FALSE(renderer.empty());
      ReleaseDirect3D();
    }
    // Another kind forced declines this one, but never the reference device.
    setenv("PELLOX_DEVICE", "reference", 1);
    EXPECT_FALSE(DeviceCreate(kind, window, true));
    EXPECT_TRUE(DeviceCreate(DeviceKind::Reference, window, true));
    ReleaseDirect3D();
    PlatformDestroyWindow(window);
  }
  unsetenv("PELLOX_DEVICE");
}

// A value of PELLOX_DEVICE that names no kind is taken as unset, and the game says so: the values it takes
// and the device it made instead.
TEST(DeviceChoice, AnUnknownForcedKindSaysWhatItTakesAndWhatIsMade) {
  WindowHandle window = OpenTestWindow();
  ASSERT_NE(window, nullptr);
  setenv("PELLOX_DEVICE", "gl4", 1);
  testing::internal::CaptureStderr();
  const bool made = DeviceCreate(DeviceKind::Reference, window, true);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(made);
  EXPECT_NE(said.find("PELLOX_DEVICE=gl4 is none of gl33, gl21 and reference"), std::string::npos) << said;
  EXPECT_NE(said.find(": reference (the game's own software device)"), std::string::npos) << said;
  ReleaseDirect3D();
  // A known value is quiet.
  setenv("PELLOX_DEVICE", "reference", 1);
  testing::internal::CaptureStderr();
  EXPECT_TRUE(DeviceCreate(DeviceKind::Reference, window, true));
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("PELLOX_DEVICE"), std::string::npos);
  ReleaseDirect3D();
  PlatformDestroyWindow(window);
  unsetenv("PELLOX_DEVICE");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PresentTest,
                         testing::Values(DeviceKind::GlHardware, DeviceKind::GlBasic, DeviceKind::Reference),
                         [](const testing::TestParamInfo<DeviceKind>& info) {
                           return info.param == DeviceKind::GlHardware ? "Hardware"
                                  : info.param == DeviceKind::GlBasic  ? "Basic"
                                                                       : "Reference";
                         });

INSTANTIATE_TEST_SUITE_P(Kinds, GlDeviceTest, testing::Values(DeviceKind::GlHardware, DeviceKind::GlBasic),
                         [](const testing::TestParamInfo<DeviceKind>& info) {
                           return info.param == DeviceKind::GlHardware ? "Hardware" : "Basic";
                         });

}  // namespace
