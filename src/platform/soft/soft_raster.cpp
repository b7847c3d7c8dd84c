// Quad setup and band drawing of the reference device.
//
// Exactness rules, shared by every path so that results never depend on the path, the band or the thread:
// - coverage: a pixel centre (integer coordinates) is inside when every edge function is positive, or zero on a
//   top or left edge; edge functions are evaluated from the edge's lower endpoint, so two triangles sharing an
//   edge get exact opposites and cover each pixel on it once;
// - texel coordinates: u*width and v*height on a plane evaluated at x = 0 of each row, then stepped along the
//   row in 32.32 fixed point modulo the texture size (wrap); a tiny bias keeps values that land exactly on a
//   texel boundary on the texel the exact arithmetic would pick, whatever rounding did on the way;
// - colour arithmetic: 8 bits per channel, products and blends rounded to nearest (x / 255).
#include "platform/soft/soft_raster.h"

#include <algorithm>
#include <cmath>

#include "platform/soft/soft_span.h"

namespace soft {
namespace {

constexpr double kFixOne = 4294967296.0;      // 2^32
constexpr double kTexelBias = 1.0 / 65536.0;  // in texels

constexpr uint32_t kWhiteTexel = 0xFFFFFFFFu;

int ClampToInt(double v, int lo, int hi) {
  if (!(v > lo)) return lo;  // also NaN
  if (v >= hi) return hi;
  return int(v);
}

// One texture axis in fixed point: value at pixel x is (base + x * step) mod period, in 1/2^32 texels.
struct FixAxis {
  int64_t base, step, period;
};

FixAxis MakeFixAxis(double valueAtZero, double step, int size) {
  FixAxis a;
  a.period = int64_t(size) << 32;
  double v = valueAtZero + kTexelBias;
  double r = v - std::floor(v / size) * size;
  a.base = int64_t(r * kFixOne);
  if (a.base >= a.period) a.base -= a.period;
  if (a.base < 0) a.base = 0;
  double s = step - std::floor(step / size) * size;
  a.step = std::llround(s * kFixOne);
  if (a.step >= a.period) a.step -= a.period;
  if (a.step < 0) a.step = 0;
  return a;
}

inline int64_t FixAt(const FixAxis& a, int x) { return (a.base + int64_t(x) * a.step) % a.period; }

inline int WrapIndex(double value, int size) {
  double v = value + kTexelBias;
  double r = v - std::floor(v / size) * size;
  int i = int(r);
  return i >= size ? i - size : (i < 0 ? 0 : i);
}

// Texel source along a triangle span: u and v both step.
struct PlaneFetch {
  const uint32_t* texels;
  int width;
  int64_t tu, su, pu, tv, sv, pv;
  uint32_t Next() {
    uint32_t texel = texels[size_t(tv >> 32) * width + size_t(tu >> 32)];
    tu += su;
    if (tu >= pu) tu -= pu;
    tv += sv;
    if (tv >= pv) tv -= pv;
    return texel;
  }
};

struct PlaneColour {  // vertex colours interpolated across a triangle
  double value[4], step[4];
  FlatColour Next() {
    uint32_t c[4];
    for (int i = 0; i < 4; ++i) {
      double v = std::floor(value[i] + 0.5);
      c[i] = v <= 0 ? 0u : (v >= 255 ? 255u : uint32_t(v));
      value[i] += step[i];
    }
    return FlatColour(c[0] << 24 | c[1] << 16 | c[2] << 8 | c[3]);
  }
};

template <PixelMode M>
void GouraudSpan(uint32_t* d, int n, PlaneFetch f, PlaneColour c, const Blend& bl) {
  for (int i = 0; i < n; ++i) Shade<M>(d + i, f.Next(), c.Next(), bl);
}

Blend BlendOf(const Command& c) {
  return Blend{c.modulateAlpha, c.srcBlend, c.destBlend, ZeroAlphaIsNoOp(c.srcBlend, c.destBlend)};
}

// Every row of a rectangle samples the same texel columns: unless they lie one to one in the texture row, their
// indices are worked out once, and a row's texels gathered only when the texture row changes.
template <PixelMode M>
void DrawRectRows(const Command& c, uint32_t* target, int y0, int y1) {
  FixAxis u = MakeFixAxis(c.rect.u.value + c.rect.u.step * (0.0 - c.rect.xa), c.rect.u.step, c.texWidth);
  FlatColour colour(c.colour);
  Blend bl = BlendOf(c);
  int n = c.x1 - c.x0;
  int64_t t = FixAt(u, c.x0);
  int first = int(t >> 32);
  bool contiguous = u.step == int64_t(1) << 32 && first + n <= c.texWidth;
  int columns[SCREEN_WIDTH];
  uint32_t texels[SCREEN_WIDTH];
  int gathered = -1;
  if (!contiguous) {
    for (int i = 0; i < n; ++i) {
      columns[i] = int(t >> 32);
      t += u.step;
      if (t >= u.period) t -= u.period;
    }
  }
  for (int y = y0; y < y1; ++y) {
    int row = WrapIndex(c.rect.v.value + c.rect.v.step * (double(y) - c.rect.ya), c.texHeight);
    const uint32_t* src = c.texels + size_t(row) * c.texWidth;
    uint32_t* d = target + y * SCREEN_WIDTH + c.x0;
    if (contiguous) {
      ShadeSpan<M>(d, src + first, n, colour, bl);
      continue;
    }
    if (row != gathered) {
      for (int i = 0; i < n; ++i) texels[i] = src[columns[i]];
      gathered = row;
    }
    ShadeSpan<M>(d, texels, n, colour, bl);
  }
}

// Edge test at a pixel centre, exactly as the coverage rule says.
inline bool Inside(const Edge& e, double px, double py) {
  double v = e.sign * (e.dx * (py - e.ay) - e.dy * (px - e.ax));
  return v > 0 || (v == 0 && e.topLeft);
}

// The covered pixels of one row of a triangle, [*xl, *xr) within the command's clip range.
bool RowSpan(const Triangle& t, int y, int clipL, int clipR, int* xl, int* xr) {
  int l = clipL, r = clipR;
  double py = y;
  for (const Edge& e : t.edges) {
    if (e.dy == 0) {
      if (!Inside(e, e.ax, py)) return false;
      continue;
    }
    // The edge value changes monotonically along the row; start from the crossing and settle exactly.
    double cross = e.ax + e.dx * (py - e.ay) / e.dy;
    bool lowerBound = -e.sign * e.dy > 0;  // inside to the right of the crossing
    if (lowerBound) {
      int c = ClampToInt(std::ceil(cross), l, r);
      while (c > l && Inside(e, c - 1, py)) --c;
      while (c < r && !Inside(e, c, py)) ++c;
      l = c;
    } else {
      int c = ClampToInt(std::floor(cross) + 1, l, r);
      while (c > l && !Inside(e, c - 1, py)) --c;
      while (c < r && Inside(e, c, py)) ++c;
      r = c;
    }
    if (l >= r) return false;
  }
  *xl = l;
  *xr = r;
  return true;
}

template <PixelMode M>
void DrawTriangleRows(const Command& c, const Triangle& t, uint32_t* target, int y0, int y1) {
  y0 = std::max(y0, t.yMin);
  y1 = std::min(y1, t.yMax);
  Blend bl = BlendOf(c);
  for (int y = y0; y < y1; ++y) {
    int xl, xr;
    if (!RowSpan(t, y, c.x0, c.x1, &xl, &xr)) continue;
    double dy = double(y) - t.y0;
    FixAxis u = MakeFixAxis(t.u0 + t.dudx * (0.0 - t.x0) + t.dudy * dy, t.dudx, c.texWidth);
    FixAxis v = MakeFixAxis(t.v0 + t.dvdx * (0.0 - t.x0) + t.dvdy * dy, t.dvdx, c.texHeight);
    PlaneFetch f{c.texels, c.texWidth, FixAt(u, xl), u.step, u.period, FixAt(v, xl), v.step, v.period};
    uint32_t* d = target + y * SCREEN_WIDTH + xl;
    if (c.gouraud) {
      PlaneColour pc;
      for (int i = 0; i < 4; ++i) {
        pc.value[i] = t.c0[i] + double(t.dcdx[i]) * (xl - t.x0) + double(t.dcdy[i]) * dy;
        pc.step[i] = t.dcdx[i];
      }
      GouraudSpan<M>(d, xr - xl, f, pc, bl);
    } else {
      uint32_t texels[SCREEN_WIDTH];
      for (int i = 0; i < xr - xl; ++i) texels[i] = f.Next();
      ShadeSpan<M>(d, texels, xr - xl, FlatColour(c.colour), bl);
    }
  }
}

template <PixelMode M>
void DrawCommandRows(const Command& c, uint32_t* target, int y0, int y1) {
  if (c.kind == CommandKind::Rect) {
    DrawRectRows<M>(c, target, y0, y1);
  } else {
    for (int i = 0; i < c.tris.count; ++i) DrawTriangleRows<M>(c, c.tris.tri[i], target, y0, y1);
  }
}

Edge MakeEdge(double px, double py, double qx, double qy) {
  Edge e;
  bool forward = py < qy || (py == qy && px < qx);
  double ax = forward ? px : qx, ay = forward ? py : qy;
  double bx = forward ? qx : px, by = forward ? qy : py;
  e.ax = ax;
  e.ay = ay;
  e.dx = bx - ax;
  e.dy = by - ay;
  e.sign = forward ? 1.0 : -1.0;
  // In a clockwise (on screen) triangle a top edge runs right, a left edge runs up.
  double ddx = qx - px, ddy = qy - py;
  e.topLeft = (ddy == 0 && ddx > 0) || ddy < 0;
  return e;
}

void PlaneOf(const double a[3], double x1, double y1, double x2, double y2, double area, double* dx, double* dy) {
  *dx = ((a[1] - a[0]) * y2 - (a[2] - a[0]) * y1) / area;
  *dy = ((a[2] - a[0]) * x1 - (a[1] - a[0]) * x2) / area;
}

// False when the triangle is culled (counter-clockwise on screen) or covers nothing.
bool SetupTriangle(const QuadVertex* v[3], int texWidth, int texHeight, Triangle* t) {
  double x0 = v[0]->x, y0 = v[0]->y;
  double x1 = double(v[1]->x) - x0, y1 = double(v[1]->y) - y0;
  double x2 = double(v[2]->x) - x0, y2 = double(v[2]->y) - y0;
  double area = x1 * y2 - x2 * y1;
  if (!(area > 0)) return false;
  for (int i = 0; i < 3; ++i) {
    const QuadVertex* p = v[i];
    const QuadVertex* q = v[(i + 1) % 3];
    t->edges[i] = MakeEdge(p->x, p->y, q->x, q->y);
  }
  t->x0 = x0;
  t->y0 = y0;
  double u[3], w[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = double(v[i]->u) * texWidth;
    w[i] = double(v[i]->v) * texHeight;
  }
  t->u0 = u[0];
  t->v0 = w[0];
  PlaneOf(u, x1, y1, x2, y2, area, &t->dudx, &t->dudy);
  PlaneOf(w, x1, y1, x2, y2, area, &t->dvdx, &t->dvdy);
  for (int ch = 0; ch < 4; ++ch) {
    int shift = 24 - 8 * ch;
    double c[3];
    for (int i = 0; i < 3; ++i) c[i] = (v[i]->diffuse >> shift) & 255;
    double dx, dy;
    PlaneOf(c, x1, y1, x2, y2, area, &dx, &dy);
    t->c0[ch] = float(c[0]);
    t->dcdx[ch] = float(dx);
    t->dcdy[ch] = float(dy);
  }
  double minY = std::min({double(v[0]->y), double(v[1]->y), double(v[2]->y)});
  double maxY = std::max({double(v[0]->y), double(v[1]->y), double(v[2]->y)});
  t->yMin = ClampToInt(std::floor(minY), 0, SCREEN_HEIGHT);
  t->yMax = ClampToInt(std::ceil(maxY) + 1, 0, SCREEN_HEIGHT);
  return t->yMin < t->yMax;
}

bool Finite(const QuadVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v);
}

PixelMode PickMode(const RenderState& s, const SoftTexture* tex, bool flat, uint32_t colour) {
  bool white = flat && (colour & 0xFFFFFFu) == 0xFFFFFFu;
  bool fullAlpha = s.alphaOp == ALPHAOP_SELECT_TEXTURE || (flat && colour >> 24 == 255);
  if (!s.alphaBlend || (s.srcBlend == BLEND_ONE && s.destBlend == BLEND_ZERO))
    return white ? PixelMode::Copy : PixelMode::Replace;
  if (s.srcBlend == BLEND_SRCALPHA && s.destBlend == BLEND_INVSRCALPHA) {
    if (white && fullAlpha && tex->opaque) return PixelMode::Copy;
    if (white && fullAlpha && tex->binaryAlpha) return PixelMode::Mask;
    if (white && tex->binaryAlpha) return PixelMode::Fade;
    return PixelMode::Normal;
  }
  if (s.srcBlend == BLEND_SRCALPHA && s.destBlend == BLEND_ONE) return PixelMode::Add;
  return PixelMode::Generic;
}

const SoftTexture* WhiteTexture() {
  static uint32_t texel = kWhiteTexel;
  static SoftTexture white = [] {
    SoftTexture t;
    t.width = t.height = 1;
    t.texels = &texel;
    t.opaque = t.binaryAlpha = true;
    return t;
  }();
  return &white;
}

}  // namespace

void ScanTextureAlpha(SoftTexture* texture) {
  bool opaque = true, binary = true;
  for (size_t i = 0, n = size_t(texture->width) * texture->height; i < n; ++i) {
    uint32_t a = texture->texels[i] >> 24;
    opaque &= a == 255;
    binary &= a == 255 || a == 0;
  }
  texture->opaque = opaque;
  texture->binaryAlpha = binary;
}

bool SetupQuad(const QuadVertex q[4], const RenderState& s, bool fastPaths, Command* out) {
  for (int i = 0; i < 4; ++i)
    if (!Finite(q[i])) return false;
  const SoftTexture* tex = s.texture ? s.texture : WhiteTexture();
  uint32_t colour = q[0].diffuse;
  bool flat = q[1].diffuse == colour && q[2].diffuse == colour && q[3].diffuse == colour;
  // Nothing to draw when every fragment has alpha 0 and such fragments change nothing.
  if (s.alphaBlend && ZeroAlphaIsNoOp(s.srcBlend, s.destBlend) && s.alphaOp == ALPHAOP_MODULATE && flat &&
      colour >> 24 == 0)
    return false;

  Command& c = *out;
  c.mode = PickMode(s, tex, flat, colour);
  c.modulateAlpha = s.alphaOp == ALPHAOP_MODULATE;
  c.gouraud = !flat;
  c.srcBlend = s.srcBlend;
  c.destBlend = s.destBlend;
  c.colour = colour;
  c.texels = tex->texels;
  c.texWidth = tex->width;
  c.texHeight = tex->height;

  // An unrotated rectangle whose u follows x and v follows y: both fan triangles share one plane, so it is
  // drawn as one rectangle with the same arithmetic the triangles would use.
  bool rect = fastPaths && flat && q[1].y == q[0].y && q[2].x == q[1].x && q[3].y == q[2].y && q[3].x == q[0].x &&
              q[3].u == q[0].u && q[2].u == q[1].u && q[1].v == q[0].v && q[3].v == q[2].v;
  if (rect) {
    double xa = q[0].x, ya = q[0].y, xb = q[1].x, yb = q[2].y;
    double w = xb - xa, h = yb - ya;
    double area = w * h;
    if (!(area > 0)) return false;  // culled: exactly one of the sizes is negative
    c.kind = CommandKind::Rect;
    c.x0 = ClampToInt(std::ceil(std::min(xa, xb)), 0, SCREEN_WIDTH);
    c.x1 = ClampToInt(std::ceil(std::max(xa, xb)), 0, SCREEN_WIDTH);
    c.y0 = ClampToInt(std::ceil(std::min(ya, yb)), 0, SCREEN_HEIGHT);
    c.y1 = ClampToInt(std::ceil(std::max(ya, yb)), 0, SCREEN_HEIGHT);
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return false;
    double ua = double(q[0].u) * c.texWidth, ub = double(q[1].u) * c.texWidth;
    double va = double(q[0].v) * c.texHeight, vb = double(q[2].v) * c.texHeight;
    // The same expressions as the triangle planes, so both paths give the same texels.
    c.rect.u = Axis{ua, ((ub - ua) * h - (ub - ua) * 0.0) / area};
    c.rect.v = Axis{va, ((vb - va) * w - (va - va) * w) / area};
    c.rect.xa = xa;
    c.rect.ya = ya;
    return true;
  }

  c.kind = CommandKind::Triangles;
  c.tris.count = 0;
  const QuadVertex* fan[2][3] = {{&q[0], &q[1], &q[2]}, {&q[0], &q[2], &q[3]}};
  for (auto& tri : fan)
    if (SetupTriangle(tri, c.texWidth, c.texHeight, &c.tris.tri[c.tris.count])) ++c.tris.count;
  if (c.tris.count == 0) return false;
  double minX = q[0].x, maxX = q[0].x;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, double(q[i].x));
    maxX = std::max(maxX, double(q[i].x));
  }
  c.x0 = ClampToInt(std::floor(minX), 0, SCREEN_WIDTH);
  c.x1 = ClampToInt(std::ceil(maxX) + 1, 0, SCREEN_WIDTH);
  c.y0 = SCREEN_HEIGHT;
  c.y1 = 0;
  for (int i = 0; i < c.tris.count; ++i) {
    c.y0 = std::min(c.y0, c.tris.tri[i].yMin);
    c.y1 = std::max(c.y1, c.tris.tri[i].yMax);
  }
  return c.x0 < c.x1;
}

void SetupClear(uint32_t argb, Command* out) {
  out->kind = CommandKind::Clear;
  out->colour = argb | 0xFF000000u;
  out->x0 = 0;
  out->x1 = SCREEN_WIDTH;
  out->y0 = 0;
  out->y1 = SCREEN_HEIGHT;
}

int64_t CommandCost(const Command& c) {
  int64_t area = int64_t(c.x1 - c.x0) * (c.y1 - c.y0);
  return c.kind == CommandKind::Clear ? area / 4 : area;
}

void DrawBand(const Command* commands, int count, uint32_t* target, int yBegin, int yEnd) {
  for (int i = 0; i < count; ++i) {
    const Command& c = commands[i];
    int y0 = std::max(yBegin, c.y0), y1 = std::min(yEnd, c.y1);
    if (y0 >= y1) continue;
    if (c.kind == CommandKind::Clear) {
      std::fill(target + y0 * SCREEN_WIDTH, target + y1 * SCREEN_WIDTH, c.colour);
      continue;
    }
    switch (c.mode) {
      case PixelMode::Copy:
        DrawCommandRows<PixelMode::Copy>(c, target, y0, y1);
        break;
      case PixelMode::Mask:
        DrawCommandRows<PixelMode::Mask>(c, target, y0, y1);
        break;
      case PixelMode::Fade:
        DrawCommandRows<PixelMode::Fade>(c, target, y0, y1);
        break;
      case PixelMode::Replace:
        DrawCommandRows<PixelMode::Replace>(c, target, y0, y1);
        break;
      case PixelMode::Normal:
        DrawCommandRows<PixelMode::Normal>(c, target, y0, y1);
        break;
      case PixelMode::Add:
        DrawCommandRows<PixelMode::Add>(c, target, y0, y1);
        break;
      case PixelMode::Generic:
        DrawCommandRows<PixelMode::Generic>(c, target, y0, y1);
        break;
    }
  }
}

}  // namespace soft
