// The one sprite quad, its matrices, sprites, the fade overlay, the game font and the rectangle test.
#pragma once
#include <cstdint>

#include "platform/device.h"
#include "shell/global_registry.h"

constexpr float g_DegToRad = 0.0174532887f;

// The screen's centre, and the half sizes of a picture that covers the whole screen.
constexpr float kScreenCentreX = SCREEN_WIDTH / 2;
constexpr float kScreenCentreY = SCREEN_HEIGHT / 2;
constexpr float kScreenHalfWidth = SCREEN_WIDTH / 2;
constexpr float kScreenHalfHeight = SCREEN_HEIGHT / 2;

// Row-vector 4x4 matrix: points multiply on the left, a translation sits in the fourth row.
struct Matrix4 {
  float m[4][4];
};
struct Rect {
  int32_t left, top, right, bottom;
};
inline constexpr GlobalField kMatrix4Fields[] = {PELLOX_FIELD(Matrix4, m)};  // m[row * 4 + column]
inline constexpr GlobalField kRectFields[] = {PELLOX_FIELD(Rect, left), PELLOX_FIELD(Rect, top),
                                              PELLOX_FIELD(Rect, right), PELLOX_FIELD(Rect, bottom)};

extern QuadVertex g_Quad[4];
extern Matrix4 g_MatWork;

void MatrixScaling(Matrix4* out, float sx, float sy, float sz);
void MatrixTranslation(Matrix4* out, float x, float y, float z);
void MatrixRotationZ(Matrix4* out, float radians);
void MatrixMultiply(Matrix4* out, const Matrix4* a, const Matrix4* b);

void InitQuadTemplates();
void SetQuadTexCoords(float u0, float v0, float u1, float v1);
void TransformQuad(Matrix4 first, Matrix4 second);
void TransformQuadRotated(Matrix4 first, Matrix4 second, Matrix4 third);
void SetQuadColour(uint32_t argb);
// A picture by its centre, half size and texture rectangle, in the colour set last.
void DrawSprite(int slot, float cx, float cy, float halfWidth, float halfHeight, float u0, float v0, float u1,
                float v1);
// The same, turned by angle radians about its centre.
void DrawSpriteRotated(int slot, float cx, float cy, float halfWidth, float halfHeight, float angle, float u0, float v0,
                       float u1, float v1);
// One picture of a fixed layout, as a scene's table lists it: slot, centre, half size, texture rectangle
// and colour. The blend is the drawing step's.
struct PlacedSprite {
  int slot;
  float cx, cy, halfWidth, halfHeight;
  float u0, v0, u1, v1;
  uint32_t colour;
};
// Sets the sprite's colour and draws it.
void DrawPlacedSprite(const PlacedSprite& sprite);
// The whole picture over the whole screen, in that colour.
constexpr PlacedSprite FullScreenSprite(int slot, uint32_t colour) {
  return {slot, kScreenCentreX, kScreenCentreY, kScreenHalfWidth, kScreenHalfHeight, 0.0f, 0.0f, 1.0f, 1.0f, colour};
}
// The whole picture over the whole screen, in the colour set last.
void DrawFullScreen(int slot);
// The fade picture over the whole screen in white of the alpha; defined in fade_overlay.cpp.
void DrawFadeOverlay(int32_t alpha);
int32_t CreateGameFont();
void DrawTextAt(const char* text, int32_t x, int32_t y, uint32_t argb);
bool RectsOverlap(Rect a, Rect b);

// White with the alpha a (only its low byte counts).
constexpr uint32_t AlphaWhite(int32_t a) { return (static_cast<uint32_t>(a & 0xFF) << 24) | 0xFFFFFFu; }
