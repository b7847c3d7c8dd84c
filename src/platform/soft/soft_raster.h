// The reference device's rasterizer: draws are set up once into commands, then drawn band by band so that
// several threads can share a frame while every pixel still sees the draws in their order.
#pragma once
#include <cstdint>

#include "platform/device.h"
#include "platform/soft/soft_pixel_mode.h"

namespace soft {

// A texture of the reference device. Texels are ARGB; the flags say which fast paths the pixels allow.
struct SoftTexture {
  int width = 0, height = 0;
  uint32_t* texels = nullptr;
  bool opaque = false;       // every alpha is 0xFF
  bool binaryAlpha = false;  // every alpha is 0 or 0xFF
  uint64_t lastUse = 0;      // the recording epoch of the last draw that sampled it
  SoftTexture* prev = nullptr;
  SoftTexture* next = nullptr;
};

void ScanTextureAlpha(SoftTexture* texture);

struct RenderState {
  bool alphaBlend = false;
  BlendFactor srcBlend = BLEND_ONE, destBlend = BLEND_ZERO;
  TextureAlphaOp alphaOp = ALPHAOP_SELECT_TEXTURE;
  const SoftTexture* texture = nullptr;  // null samples opaque white
};

struct Axis {  // texel coordinate along one texture axis at pixel centres: value + step * (pixel - origin)
  double value, step;
};

struct Edge {  // edge function, evaluated from the lower endpoint so a shared edge gives exact opposites
  double ax, ay, dx, dy, sign;
  bool topLeft;
};

struct Triangle {
  Edge edges[3];
  double x0, y0;          // plane origin (first vertex)
  double u0, dudx, dudy;  // texel units
  double v0, dvdx, dvdy;
  float c0[4], dcdx[4], dcdy[4];  // colour channels a, r, g, b when they vary
  int yMin, yMax;                 // rows that may be covered, [yMin, yMax)
};

enum class CommandKind : uint8_t { Clear, Rect, Triangles };

struct Command {
  CommandKind kind;
  PixelMode mode;
  bool modulateAlpha;
  bool gouraud;
  BlendFactor srcBlend, destBlend;
  uint32_t colour;  // flat vertex colour, or the clear colour
  const uint32_t* texels;
  int texWidth, texHeight;
  int x0, x1, y0, y1;  // covered pixels [x0, x1) x [y0, y1), clipped to the screen
  union {
    struct {
      Axis u, v;  // Rect: u along x, v along y
      double xa, ya;
    } rect;
    struct {
      Triangle tri[2];
      int count;
    } tris;
  };
};

// Sets up one quad (fan 0,1,2 and 0,2,3) drawn with the state. False when it draws nothing at all.
bool SetupQuad(const QuadVertex quad[4], const RenderState& state, bool fastPaths, Command* out);
void SetupClear(uint32_t argb, Command* out);
// Estimated pixels a command touches, to decide whether a frame is worth sharing between threads.
int64_t CommandCost(const Command& command);
// Draws the commands in order into rows [yBegin, yEnd) of the 640x480 target.
void DrawBand(const Command* commands, int count, uint32_t* target, int yBegin, int yEnd);

}  // namespace soft
