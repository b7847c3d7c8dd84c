// The drawing device: pre-transformed textured quads into a 640x480 back buffer, presented to the window.
//
// It behaves as a fresh fixed-function device of the era does, and the game relies on that:
// - pixel centres lie at integer coordinates: a quad from (0,0) to (640,480) covers every pixel exactly once,
//   a pixel is covered when its centre is inside a triangle (top-left fill rule);
// - point sampling of the top texture level: texel (floor(u*w), floor(v*h)), coordinates wrap (repeat);
// - counter-clockwise triangles (in screen space, y down) are culled;
// - the colour is texel * vertex colour; the alpha is texel alpha * vertex alpha after
//   DeviceSetTextureAlphaOp(ALPHAOP_MODULATE), or texel alpha alone (the fresh state, ALPHAOP_SELECT_TEXTURE);
// - blending out = src * srcFactor + dst * destFactor when enabled; fresh state: disabled, ONE, ZERO;
// - no depth effects (every quad lies at depth 0) and no alpha test.
#pragma once
#include <cstdint>

#include "platform/window.h"

enum : int { SCREEN_WIDTH = 640, SCREEN_HEIGHT = 480 };

// One pre-transformed vertex: position in pixels, z 0, rhw 1, ARGB colour, texture coordinates.
struct QuadVertex {
  float x, y, z, rhw;
  uint32_t diffuse;
  float u, v;
};
static_assert(sizeof(QuadVertex) == 28);

struct Texture;  // owned by the device

enum class DeviceKind {
  GlHardware,  // OpenGL, the best profile the driver offers
  GlBasic,     // OpenGL, the most basic profile
  Reference,   // our own software rasterizer: exact and repeatable
};

enum BlendFactor : int { BLEND_ZERO, BLEND_ONE, BLEND_SRCALPHA, BLEND_INVSRCALPHA };
enum TextureAlphaOp : int { ALPHAOP_SELECT_TEXTURE, ALPHAOP_MODULATE };

// Creates the device of that kind for the window; false when this kind cannot be made here.
bool DeviceCreate(DeviceKind kind, WindowHandle window, bool windowed);
bool DeviceExists();
DeviceKind DeviceCurrentKind();
// Releases the device; textures still held are released with it.
void DeviceRelease();

void DeviceBeginScene();
void DeviceEndScene();
// Clears the back buffer to the colour (alpha ignored).
void DeviceClear(uint32_t argb);
void DeviceSetAlphaBlendEnable(bool enable);
void DeviceSetSrcBlend(BlendFactor factor);
void DeviceSetDestBlend(BlendFactor factor);
void DeviceSetTextureAlphaOp(TextureAlphaOp op);
// Null draws as if the texture were opaque white.
void DeviceSetTexture(Texture* texture);
// Draws the quad as a fan: (0,1,2) and (0,2,3), corners top-left, top-right, bottom-right, bottom-left.
void DeviceDrawQuad(const QuadVertex quad[4]);
// Shows the back buffer, scaled to the window or screen with its aspect kept. Negative on failure.
int DevicePresent();
// Restores a device whose present failed. Negative on failure.
int DeviceReset();

// Loads a PNG or BMP file (type told by content). A pixel equal to colourKey (alpha included) becomes
// transparent black; alpha is reduced to one bit. 0 on success, non-zero on failure (out untouched).
int DeviceLoadTexture(const char* path, uint32_t colourKey, Texture** out);
// A texture for pixels made at run time (text, movie frames); keeps 8-bit alpha. Null on failure.
Texture* DeviceCreateTexture(int width, int height);
// Replaces all pixels: width*height ARGB values, rows pitchPixels apart.
void DeviceUpdateTexture(Texture* texture, const uint32_t* argb, int pitchPixels);
void DeviceReleaseTexture(Texture* texture);
void DeviceTextureSize(const Texture* texture, int* width, int* height);

// Reads the back buffer as 640x480 ARGB (alpha 0xFF). False when the device cannot read back.
bool DeviceReadPixels(uint32_t* argb);
// Shows a picture over the whole window at once, bypassing the back buffer and every drawing state
// (the movie uses it). The back buffer is left as it was.
void DevicePresentImage(const uint32_t* argb, int width, int height, int pitchPixels);
