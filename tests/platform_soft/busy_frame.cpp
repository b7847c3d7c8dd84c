/*
 * Builds five textures from a fixed hash and draws a fixed sequence of quads with them, so a given
 * frame number always issues the same draw calls. The textures must be made before the first draw
 * and released after the last one. The draw sets the texture, blend and alpha operation it needs
 * as it goes, and the one blend change, for glowing sprites, is undone right after its quad.
 * Positions are laid out for a 640x480 target.
 */
#include "busy_frame.h"

#include <cmath>
#include <vector>

#include "platform/device.h"

namespace {

// Unsigned multiplication wraps by definition, so the result is the same on every platform. Zero
// hashes to zero, which gives block 0 cell 0 of the sheet.
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  return x ^ (x >> 16);
}

// A picture with keyed holes where the hash says so (holes 0..255 of 256), loaded through 8-bit updates.
Texture* Picture(int w, int h, uint32_t seed, uint32_t holes) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (size_t i = 0; i < px.size(); ++i) {
    uint32_t r = Hash(uint32_t(i) * 2654435761u + seed);
    // The top byte decides on a hole and the low 24 bits give the colour: holes = 100 empties
    // about 100/256, or 39%, of the texels.
    px[i] = (r >> 24) < holes ? 0u : (0xFF000000u | (r & 0xFFFFFFu));
  }
  Texture* t = DeviceCreateTexture(w, h);
  DeviceUpdateTexture(t, px.data(), w);
  return t;
}

// Takes a centre and half extents. Swapping u0 and u1 mirrors the picture while the corner order
// stays the same.
void Sprite(float cx, float cy, float hw, float hh, float angle, float u0, float v0, float u1, float v1,
            uint32_t colour) {
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  float c = std::cos(angle), s = std::sin(angle);
  QuadVertex q[4];
  for (int i = 0; i < 4; ++i) {
    float sx = corners[i][0] * hw, sy = corners[i][1] * hh;
    q[i] = QuadVertex{angle == 0 ? cx + sx : cx + sx * c - sy * s,
                      angle == 0 ? cy + sy : cy + sx * s + sy * c,
                      0,
                      1,
                      colour,
                      uv[i][0],
                      uv[i][1]};
  }
  DeviceDrawQuad(q);
}

void NormalBlend() {
  DeviceSetAlphaBlendEnable(true);
  DeviceSetDestBlend(BLEND_INVSRCALPHA);
  DeviceSetSrcBlend(BLEND_SRCALPHA);
}

}  // namespace

BusyFrameTextures MakeBusyFrameTextures() {
  BusyFrameTextures t;
  t.layers[0] = Picture(640, 480, 1, 0);
  t.layers[1] = Picture(256, 256, 2, 100);
  t.layers[2] = Picture(320, 240, 3, 200);
  t.blocks = Picture(256, 128, 4, 30);
  t.door = Picture(320, 480, 5, 10);
  return t;
}

void ReleaseBusyFrameTextures(BusyFrameTextures* t) {
  for (Texture*& l : t->layers) DeviceReleaseTexture(l);
  DeviceReleaseTexture(t->blocks);
  DeviceReleaseTexture(t->door);
  *t = BusyFrameTextures{};
}

void DrawBusyFrame(const BusyFrameTextures& t, int frame) {
  DeviceBeginScene();
  DeviceClear(0xFF000000u);
  DeviceSetTextureAlphaOp(ALPHAOP_MODULATE);
  NormalBlend();
  // Runs from 0 to 96/97 and restarts at frame 97; frame 13 gives about 0.134.
  float scroll = float(frame % 97) / 97.0f;
  // Six full-screen layers: opaque, scrolling with wrap, magnified and repeated.
  DeviceSetTexture(t.layers[0]);
  Sprite(320, 240, 320, 240, 0, 0, 0, 1, 1, 0xFFFFFFFFu);
  DeviceSetTexture(t.layers[1]);
  // 2.5 and 1.875 repeats of 256 texels span 640x480, one texel per pixel.
  Sprite(320, 240, 320, 240, 0, scroll, 0, scroll + 2.5f, 1.875f, 0xFFFFFFFFu);
  Sprite(320, 240, 320, 240, 0, -scroll, 0.25f, 1 - scroll, 1.25f, 0xFFFFFFFFu);
  DeviceSetTexture(t.layers[2]);
  Sprite(320, 240, 320, 240, 0, 0, scroll, 1, 1 + scroll, 0xFFFFFFFFu);
  Sprite(320, 240, 320, 240, 0, 1, 0, 0, 1, 0xFFFFFFFFu);
  Sprite(320, 240, 320, 240, 0, 0, 0, 1, 1, 0xC0FFFFFFu);
  // 150 blocks of a 24x11 field, 24x20 pixels each, from an 8x4 sheet.
  DeviceSetTexture(t.blocks);
  for (int i = 0; i < 150; ++i) {
    // Block 30 lands in column 6, row 1, with its centre at (188, 70).
    int col = i % 24, row = i / 24, cell = int(Hash(uint32_t(i)) % 32);
    float u = float(cell % 8) / 8, v = float(cell / 8) / 4;
    Sprite(32 + col * 24.0f + 12, 40 + row * 20.0f + 10, 12, 10, 0, u, v, u + 0.125f, v + 0.25f, 0xFFFFFFFFu);
  }
  // 60 small sprites: balls, a few turned, a few glowing.
  for (int i = 0; i < 60; ++i) {
    uint32_t h = Hash(uint32_t(i) + 1000);
    // Centres stay within 20..619 by 20..459, so unturned sprites never cross the screen edge.
    float x = float(h % 600) + 20, y = float((h >> 10) % 440) + 20;
    float angle = i % 5 == 0 ? float(frame + i) * 0.05f : 0.0f;
    if (i % 7 == 0) {
      DeviceSetDestBlend(BLEND_ONE);
      Sprite(x, y, 16, 16, angle, 0, 0, 0.125f, 0.25f, 0x80FFFFFFu);
      DeviceSetDestBlend(BLEND_INVSRCALPHA);
    } else {
      Sprite(x, y, 8, 8, angle, 0.125f, 0, 0.25f, 0.25f, 0xFFFFFFFFu);
    }
  }
  // Four half-transparent doors sliding in, each covering the screen.
  DeviceSetTexture(t.door);
  for (int i = 0; i < 4; ++i) {
    Sprite(160 + float(i) * 3.0f + scroll * 10.0f, 240, 160, 240, 0, 0, 0, 1, 1, 0x80FFFFFFu);
  }
  for (int i = 0; i < 4; ++i) Sprite(480 - float(i) * 2, 240, 160, 240, 0, 1, 0, 0, 1, 0x80FFFFFFu);
  // The fade.
  DeviceSetTexture(t.layers[0]);
  Sprite(320, 240, 320, 240, 0, 0, 0, 1, 1, 0x60FFFFFFu);
  DeviceEndScene();
}
