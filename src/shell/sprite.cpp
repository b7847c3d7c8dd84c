// The sprite quad and its transforms, text and the rectangle test.
#include "shell/sprite.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "platform/font.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"

namespace {
struct QuadPoint {
  float x, y;
};
constexpr GlobalField kQuadPointFields[] = {PELLOX_FIELD(QuadPoint, x), PELLOX_FIELD(QuadPoint, y)};
constexpr GlobalField kQuadVertexFields[] = {
    PELLOX_FIELD(QuadVertex, x),   PELLOX_FIELD(QuadVertex, y),       PELLOX_FIELD(QuadVertex, z),
    PELLOX_FIELD(QuadVertex, rhw), PELLOX_FIELD(QuadVertex, diffuse), PELLOX_FIELD(QuadVertex, u),
    PELLOX_FIELD(QuadVertex, v),
};
}  // namespace

PELLOX_RECORDS(QuadVertex[4], g_Quad, kQuadVertexFields);
// Corners of a square from -1 to 1 about the origin, so scaling by a half width and half height
// gives the full picture size.
PELLOX_FILE_RECORDS(QuadPoint[4], g_QuadCorners, kQuadPointFields);
PELLOX_FILE_RECORDS(Matrix4, g_MatScale, kMatrix4Fields);
PELLOX_FILE_RECORDS(Matrix4, g_MatRotate, kMatrix4Fields);
PELLOX_FILE_RECORDS(Matrix4, g_MatTranslate, kMatrix4Fields);
PELLOX_RECORDS(Matrix4, g_MatWork, kMatrix4Fields);

namespace {

void Identity(Matrix4* out) {
  static constexpr Matrix4 kIdentity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  *out = kIdentity;
}

}  // namespace

void MatrixScaling(Matrix4* out, float sx, float sy, float sz) {
  Identity(out);
  out->m[0][0] = sx;
  out->m[1][1] = sy;
  out->m[2][2] = sz;
}

void MatrixTranslation(Matrix4* out, float x, float y, float z) {
  Identity(out);
  out->m[3][0] = x;
  out->m[3][1] = y;
  out->m[3][2] = z;
}

// For row vectors the sine sits in the first row: a quarter turn takes (1, 0) to (0, 1) and (0, 1)
// to (-1, 0).
void MatrixRotationZ(Matrix4* out, float radians) {
  Identity(out);
  float c = std::cos(radians);
  float s = std::sin(radians);
  out->m[0][0] = c;
  out->m[0][1] = s;
  out->m[1][0] = -s;
  out->m[1][1] = c;
}

namespace {

// Four floats worked side by side; each lane rounds exactly as the same float operations one by one would.
typedef float Lanes __attribute__((vector_size(16)));

// One row of a product: out[c] = 0 + row[0] b[0][c] + row[1] b[1][c] + row[2] b[2][c] + row[3] b[3][c], summed in
// that order, the four columns at once.
inline void RowTimes(const float row[4], const Matrix4& b, float out[4]) {
  Lanes sum = {0.0f, 0.0f, 0.0f, 0.0f};
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    Lanes column;
    // Copied rather than cast, because a row of floats need not have the 16-byte alignment that
    // Lanes has.
    std::memcpy(&column, b.m[k], sizeof column);
    sum += row[k] * column;
  }
  std::memcpy(out, &sum, sizeof sum);
}

}  // namespace

void MatrixMultiply(Matrix4* out, const Matrix4* a, const Matrix4* b) {
  // The product is built aside so that out may be the same matrix as a or b; TransformCorners
  // multiplies g_MatWork into itself this way.
  Matrix4 t;
#pragma GCC unroll 4
  for (int r = 0; r < 4; ++r) RowTimes(a->m[r], *b, t.m[r]);
  *out = t;
}

// Must run before the first sprite: the draw calls below rewrite x, y, u and v, but take the
// corners, z and rhw as they were set here.
void InitQuadTemplates() {
  static constexpr QuadPoint kCorners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  static constexpr float kUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    g_QuadCorners[i] = kCorners[i];
    g_Quad[i].u = kUV[i][0];
    g_Quad[i].v = kUV[i][1];
    g_Quad[i].z = 0.0f;
    g_Quad[i].rhw = 1.0f;
    g_Quad[i].diffuse = 0xFFFFFFFFu;
  }
}

// Corners run (u0, v0), (u1, v0), (u1, v1), (u0, v1), the same way round as g_QuadCorners, so each
// texture corner stays with its screen corner.
void SetQuadTexCoords(float u0, float v0, float u1, float v1) {
  g_Quad[0].u = u0;
  g_Quad[0].v = v0;
  g_Quad[1].u = u1;
  g_Quad[1].v = v0;
  g_Quad[2].u = u1;
  g_Quad[2].v = v1;
  g_Quad[3].u = u0;
  g_Quad[3].v = v1;
}

namespace {

// A corner's position is the fourth row of Translation(corner) x the matrices in order, and that row depends only
// on the fourth rows before it: the first three corners take that row alone. The last corner forms the whole
// product, which the transform leaves in g_MatWork.
template <size_t N>
void TransformCorners(const Matrix4* const (&matrices)[N]) {
  // With half size 16 by 8 and centre (100, 50), corner (-1, -1) scales to (-16, -8) and then
  // moves to (84, 42). The 1 in the fourth place is what lets a translation row add in.
  for (int i = 0; i < 3; ++i) {
    float row[4] = {g_QuadCorners[i].x, g_QuadCorners[i].y, 0.0f, 1.0f};
    for (const Matrix4* m : matrices) {
      float next[4];
      RowTimes(row, *m, next);
      std::memcpy(row, next, sizeof row);
    }
    g_Quad[i].x = row[0];
    g_Quad[i].y = row[1];
  }
  // In the same example the last corner (-1, 1) ends at (84, 58), read from the fourth row of the
  // full product.
  MatrixTranslation(&g_MatWork, g_QuadCorners[3].x, g_QuadCorners[3].y, 0.0f);
  for (const Matrix4* m : matrices) MatrixMultiply(&g_MatWork, &g_MatWork, m);
  g_Quad[3].x = g_MatWork.m[3][0];
  g_Quad[3].y = g_MatWork.m[3][1];
}

}  // namespace

// The matrices come by value, so a caller may pass g_MatWork itself although the last corner
// overwrites it while the matrices are still being read.
void TransformQuad(Matrix4 first, Matrix4 second) {
  const Matrix4* const matrices[] = {&first, &second};
  TransformCorners(matrices);
}

void TransformQuadRotated(Matrix4 first, Matrix4 second, Matrix4 third) {
  const Matrix4* const matrices[] = {&first, &second, &third};
  TransformCorners(matrices);
}

// The colour stays in the quad until it is set again; DrawSprite and DrawSpriteRotated leave it
// alone.
void SetQuadColour(uint32_t argb) {
  for (QuadVertex& v : g_Quad) v.diffuse = argb;
}

// A slot outside the texture table binds no texture, but the quad is still drawn.
static void DrawBoundQuad(int slot) {
  DeviceSetTexture(slot >= 0 && slot < kTextureSlots ? g_Textures[slot] : nullptr);
  DeviceDrawQuad(g_Quad);
}

void DrawSprite(int slot, float cx, float cy, float halfWidth, float halfHeight, float u0, float v0, float u1,
                float v1) {
  // Scale comes first, then the move; the other way round the centre would be scaled too, and x =
  // 100 with half width 16 would land at 1600.
  MatrixScaling(&g_MatScale, halfWidth, halfHeight, 1.0f);
  MatrixTranslation(&g_MatTranslate, cx, cy, 0.0f);
  TransformQuad(g_MatScale, g_MatTranslate);
  SetQuadTexCoords(u0, v0, u1, v1);
  DrawBoundQuad(slot);
}

void DrawSpriteRotated(int slot, float cx, float cy, float halfWidth, float halfHeight, float angle, float u0, float v0,
                       float u1, float v1) {
  MatrixScaling(&g_MatScale, halfWidth, halfHeight, 1.0f);
  // The turn stands between scale and move: after scaling, so the picture keeps its right angles,
  // and before the move, so it turns about its own centre and not the screen's origin.
  MatrixRotationZ(&g_MatRotate, angle);
  MatrixTranslation(&g_MatTranslate, cx, cy, 0.0f);
  TransformQuadRotated(g_MatScale, g_MatRotate, g_MatTranslate);
  SetQuadTexCoords(u0, v0, u1, v1);
  DrawBoundQuad(slot);
}

void DrawPlacedSprite(const PlacedSprite& sprite) {
  SetQuadColour(sprite.colour);
  DrawSprite(sprite.slot, sprite.cx, sprite.cy, sprite.halfWidth, sprite.halfHeight, sprite.u0, sprite.v0, sprite.u1,
             sprite.v1);
}

void DrawFullScreen(int slot) {
  DrawSprite(slot, kScreenCentreX, kScreenCentreY, kScreenHalfWidth, kScreenHalfHeight, 0.0f, 0.0f, 1.0f, 1.0f);
}

// Returns 0 for success, which WinMain checks; any other value ends start-up.
int32_t CreateGameFont() {
  g_Font = FontCreate(16, 13, "HGSゴシックE");
  return g_Font ? 0 : E_FAIL;
}

void DrawTextAt(const char* text, int32_t x, int32_t y, uint32_t argb) {
  if (g_Font) FontDrawText(g_Font, text, x, y, argb);
}

// Edges count as inside, so rectangles that only touch overlap: one with right = 10 meets one with
// left = 10 if their heights meet as well.
bool RectsOverlap(Rect a, Rect b) {
  return a.left <= b.right && a.top <= b.bottom && a.right >= b.left && a.bottom >= b.top;
}
