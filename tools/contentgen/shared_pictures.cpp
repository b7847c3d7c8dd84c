// Game-wide pictures loaded by the title: backdrops, captions, rings, doors and their signs, hint strip, title.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "pictures.h"

void GlowStroke(cairo_t* cr, Rgb colour, double width, double halo) {
  if (halo > 0) {
    SetColour(cr, Scale(colour, 0.22));
    cairo_set_line_width(cr, width + halo * 2);
    cairo_stroke_preserve(cr);
    SetColour(cr, Scale(colour, 0.5));
    cairo_set_line_width(cr, width + halo);
    cairo_stroke_preserve(cr);
  }
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_stroke_preserve(cr);
  SetColour(cr, Mix(colour, Hex(0xffffff), 0.6));
  cairo_set_line_width(cr, width * 0.35);
  cairo_stroke(cr);
}

void FillBlack(cairo_t* cr, double x, double y, double w, double h) {
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
}

void MapCell(cairo_t* cr, double cellX, double cellY, double cellW, double cellH, double shownW, double shownH) {
  cairo_translate(cr, cellX, cellY);
  cairo_scale(cr, cellW / shownW, cellH / shownH);
}

namespace shared_pictures {

std::unique_ptr<Canvas> Solid(Rgb colour) {
  auto c = std::make_unique<Canvas>(32, 32);
  SetColour(c->cr(), colour);
  cairo_paint(c->cr());
  return c;
}

std::unique_ptr<Canvas> Black() { return Solid({0, 0, 0}); }
// The ending's drifting squares, drawn turned and additively over the staff roll: a frame of soft light, black
// (adding nothing) inside, so a square crossing a line of the credits lights it only along its thin frame. The
// light falls off to black on both sides of the frame, so a turned square reads as soft light rather than
// stair steps of the one-bit alpha.
std::unique_ptr<Canvas> White() {
  constexpr double kFrameMiddle = 0.74, kFrameHalfWidth = 0.24;  // of the half size
  auto c = std::make_unique<Canvas>(32, 32);
  cairo_surface_t* surface = c->surface();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < 32; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < 32; ++x) {
      const double d = std::max(std::abs(x - 15.5), std::abs(y - 15.5)) / 16.0;
      const double t = std::clamp(1.0 - std::abs(d - kFrameMiddle) / kFrameHalfWidth, 0.0, 1.0);
      const double light = t * t * (3 - 2 * t);
      const uint32_t v = static_cast<uint32_t>(std::lround(255 * light));
      row[x] = 0xFF000000u | v << 16 | v << 8 | v;
    }
  }
  cairo_surface_mark_dirty(surface);
  return c;
}

// The backdrop in grey, as the level of light: a night sky over a glowing horizon at y 300, a field grid
// running to the horizon below it, stars and a soft moon above. The staff roll's lines sit at y 200..280,
// where the sky is still dark, so the light lies above and below them.
constexpr double kHorizon = 300;

// Draws with white light through a gradient: its stops as (offset, alpha), then draw (cairo_fill, cairo_paint,
// cairo_stroke) with it; the pattern is used up.
void WhiteLight(cairo_t* cr, cairo_pattern_t* pattern, std::initializer_list<std::pair<double, double>> stops,
                void (*draw)(cairo_t*)) {
  for (const auto& [at, alpha] : stops) cairo_pattern_add_color_stop_rgba(pattern, at, 1, 1, 1, alpha);
  cairo_set_source(cr, pattern);
  draw(cr);
  cairo_pattern_destroy(pattern);
}

// Adds white light around (cx, cy), strongest (alpha peak) in the middle and gone at the radius.
void RadialGlow(cairo_t* cr, double cx, double cy, double radius, double peak) {
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  WhiteLight(cr, cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius), {{0, peak}, {1, 0}}, cairo_fill);
}

void PaintBackdrop(cairo_t* cr) {
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.05, 0.05, 0.05);
  cairo_pattern_add_color_stop_rgb(sky, 0.4, 0.13, 0.13, 0.13);
  cairo_pattern_add_color_stop_rgb(sky, kHorizon / 480, 0.34, 0.34, 0.34);
  cairo_pattern_add_color_stop_rgb(sky, kHorizon / 480 + 0.005, 0.24, 0.24, 0.24);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.07, 0.07, 0.07);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);

  // The floor's grid: lines from the vanishing point at the horizon's middle, and crossings that close up
  // towards it; both fade out into the distance.
  cairo_save(cr);
  cairo_rectangle(cr, 0, kHorizon + 1, 640, 480 - kHorizon);
  cairo_clip(cr);
  for (int k = -12; k <= 12; ++k) {
    cairo_move_to(cr, 320, kHorizon);
    cairo_line_to(cr, 320 + k * 70, 480);
  }
  for (int k = 1; k <= 8; ++k) {
    const double y = kHorizon + (480 - kHorizon) * std::pow(k / 8.0, 1.8);
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, 640, y);
  }
  cairo_set_line_width(cr, 1.5);
  WhiteLight(cr, cairo_pattern_create_linear(0, kHorizon, 0, 480), {{0, 0.05}, {0.5, 0.22}, {1, 0.3}}, cairo_stroke);
  cairo_restore(cr);

  // The horizon's glow: bright in the middle, spreading along the horizon and a little up the sky.
  cairo_save(cr);
  cairo_translate(cr, 320, kHorizon);
  cairo_scale(cr, 4.2, 1);
  WhiteLight(cr, cairo_pattern_create_radial(0, 0, 0, 0, 0, 100), {{0, 0.42}, {0.35, 0.16}, {1, 0}}, cairo_paint);
  cairo_restore(cr);
  cairo_rectangle(cr, 0, kHorizon - 1, 640, 2);
  WhiteLight(cr, cairo_pattern_create_linear(0, 0, 640, 0), {{0, 0.05}, {0.5, 0.45}, {1, 0.05}}, cairo_fill);

  // A soft moon with its halo high on the right, beside the credits image (x 80..560), which has a moon of
  // its own, and beams falling from it.
  const double moonX = 592, moonY = 118;
  RadialGlow(cr, moonX, moonY, 150, 0.14);
  RadialGlow(cr, moonX, moonY, 46, 0.35);
  cairo_arc(cr, moonX, moonY, 22, 0, 2 * M_PI);
  WhiteLight(cr, cairo_pattern_create_radial(moonX - 8, moonY - 8, 2, moonX, moonY, 22), {{0, 0.62}, {1, 0.3}},
             cairo_fill);
  for (int k = 0; k < 3; ++k) {
    const double spread = 0.10 + 0.05 * k, angle = 2.05 + 0.3 * k;
    cairo_move_to(cr, moonX, moonY);
    cairo_arc(cr, moonX, moonY, 700, angle - spread / 2, angle + spread / 2);
    cairo_close_path(cr);
    WhiteLight(cr, cairo_pattern_create_radial(moonX, moonY, 30, moonX, moonY, 600), {{0, 0.07}, {1, 0}}, cairo_fill);
  }

  // Stars, thinning towards the horizon.
  Rng rng(2024);
  for (int i = 0; i < 140; ++i) {
    const double x = rng.Uniform() * 640, t = rng.Uniform(), y = 8 + t * t * (kHorizon - 40);
    const double r = 0.6 + rng.Uniform() * (i % 9 == 0 ? 1.4 : 0.7), level = 0.35 + 0.5 * rng.Uniform();
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, level);
    cairo_fill(cr);
  }
}

// The scenes tint the backdrop through the vertex colour: the menu, stage select and the ending see only its
// blue channel, the options only its red one. Blue carries the whole picture at the depth the ending shows
// it undarkened (the menus darken it further); red stays black, so the options get the menus' dark field
// with their own blue pattern over it instead of a red one.
std::unique_ptr<Canvas> BackME() {
  auto c = std::make_unique<Canvas>(640, 480);
  PaintBackdrop(c->cr());
  cairo_surface_t* surface = c->surface();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < 480; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < 640; ++x) row[x] = 0xFF000000u | (row[x] & 0xFF);
  }
  cairo_surface_mark_dirty(surface);
  return c;
}

struct Caption {
  const char* japanese;
  const char* english;
  Rgb colour;
};

// 14 caption rows of 150 x 40, drawn additively: menu choices, pause items and the option values.
std::unique_ptr<Canvas> MenuCA() {
  auto c = std::make_unique<Canvas>(150, 560);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 150, 560);
  const Caption rows[14] = {
      {"ステージセレクト", "STAGE SELECT", pal::kCyan},
      {"あそびかた", "HOW TO PLAY", pal::kCyan},
      {"オプション", "OPTIONS", pal::kCyan},
      {"ゲーム終了", "QUIT", pal::kMagenta},
      {nullptr, nullptr, {}},
      {nullptr, nullptr, {}},
      {"ゲームにもどる", "RESUME", pal::kCyan},
      {"リトライ", "RETRY", pal::kGold},
      {"ステージセレクト", "STAGE SELECT", pal::kCyan},
      {"メニュー", "MENU", pal::kMagenta},
  };
  for (int row = 0; row < 10; ++row) {
    if (!rows[row].japanese) continue;
    const double y = row * 40;
    // The pause menu's first caption settles at two thirds of full alpha (it fades in at a third of the
    // others' pace, and the fade stops when the last one is full), so it is drawn brighter and bolder to
    // match them; it is also the one the highlight first turns over.
    const bool dimmed = row == 6;
    // The ball menu's stage select caption sits on the highlight card: it keeps inside the card's frame.
    const bool onCard = row == 0;
    // The pause menu's last item sits beside the queue display, which starts 84 pixels right of the cell's
    // left edge: its caption keeps to the left of it.
    const bool left = row == 9;
    const double cx = left ? 40 : 75;
    TextStyle ja;
    ja.font = Font::kJapanese;
    ja.size = onCard ? 17.5 : 19;
    ja.fill = dimmed ? Hex(0xffffff) : pal::kWhite;
    ja.bolden = dimmed ? 0.7 : 0;
    ja.outline = dimmed ? 1.6 : 1.2;
    ja.outlineColour = Scale(rows[row].colour, dimmed ? 0.9 : 0.55);
    ja.glow = 1.5;
    ja.glowColour = Scale(rows[row].colour, dimmed ? 0.35 : 0.22);
    ja.maxWidth = onCard ? 120 : left ? 74 : 140;
    DrawText(cr, rows[row].japanese, cx, y + 15, ja);
    TextStyle en;
    en.font = Font::kLatinCondensed;
    en.size = dimmed ? 10 : 9;
    en.fill = dimmed ? pal::kIce : rows[row].colour;
    en.spacing = 1.5;
    DrawText(cr, rows[row].english, cx, y + 33, en);
  }
  // Option values: off in cool grey, on in gold.
  for (int item = 0; item < 2; ++item) {
    for (int on = 0; on < 2; ++on) {
      const double y = (10 + item * 2 + on) * 40;
      const Rgb colour = on ? pal::kGold : pal::kSteelHi;
      TextStyle big;
      big.font = Font::kLatin;
      big.size = 22;
      big.fill = on ? Mix(pal::kGold, Hex(0xffffff), 0.4) : Hex(0xb8c4e6);
      big.outline = 1.2;
      big.outlineColour = Scale(colour, 0.5);
      big.glow = on ? 2 : 0;
      big.glowColour = Scale(colour, 0.25);
      big.spacing = 2;
      DrawText(cr, on ? "ON" : "OFF", 75, y + 16, big);
      TextStyle small;
      small.font = Font::kJapanese;
      small.size = 10;
      small.fill = colour;
      DrawText(cr, on ? "する" : "しない", 75, y + 34, small);
    }
  }
  return c;
}

// Four square columns: the ring, the burst panel, the right panel frame (also the highlight ring), the left frame.
std::unique_ptr<Canvas> MenuSE() {
  auto c = std::make_unique<Canvas>(512, 128);
  cairo_t* cr = c->cr();
  // Column 0, a ring drawn both normally and additively: opaque on the key. Wherever a caption sits on it
  // the ring is turned by 45 degrees, so it breaks off along its diagonals, which then lie level with the
  // caption's text. It is a slim band with nothing standing out of it: turning on an options title it
  // crosses the text only as a thin line, and in the pause menu neighbouring rings keep well apart.
  {
    const double cx = 64, cy = 64, gap = 23 * M_PI / 180, inner = 49, outer = 53;
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, 124);
    cairo_pattern_add_color_stop_rgb(p, 0, pal::kIce.r, pal::kIce.g, pal::kIce.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, pal::kCyan.r, pal::kCyan.g, pal::kCyan.b);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.15, 0.45, 0.75);
    for (int k = 0; k < 4; ++k) {
      const double mid = k * M_PI / 2, a0 = mid - M_PI / 4 + gap, a1 = mid + M_PI / 4 - gap;
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, outer, a0, a1);
      cairo_arc_negative(cr, cx, cy, inner, a1, a0);
      cairo_close_path(cr);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      // A bright stretch in the middle of each arc shows the turn.
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, (inner + outer) / 2, mid - 0.16, mid + 0.16);
      SetColour(cr, Hex(0xffffff));
      cairo_set_line_width(cr, outer - inner - 1);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_stroke(cr);
    }
    cairo_pattern_destroy(p);
  }
  // Column 1: a framed panel, drawn additively (burst, zoom, description panel).
  {
    const double x = 128;
    FillBlack(cr, x, 0, 128, 128);
    cairo_rectangle(cr, x + 6, 6, 116, 116);
    FillVertical(cr, 0, 128, {0.06, 0.12, 0.30}, {0.02, 0.04, 0.12});
    GlowStroke(cr, pal::kCyan, 3, 2);
    for (int k = 0; k < 4; ++k) {
      const double sx = k & 1 ? 1 : -1, sy = k & 2 ? 1 : -1;
      const double cx = x + 64 + sx * 58, cy = 64 + sy * 58;
      cairo_new_path(cr);
      cairo_move_to(cr, cx, cy - sy * 22);
      cairo_line_to(cr, cx, cy);
      cairo_line_to(cr, cx - sx * 22, cy);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
      GlowStroke(cr, pal::kIce, 5, 0);
    }
  }
  // Columns 2 and 3: panel frames, stretched wide. The third column is also the pause menu's highlight, drawn
  // four times over at 60 and at 50 pixels on the selected caption while it turns: so everything keeps to
  // the cell's edge in thin lines and the middle stays empty, and its cyan holds almost no red, so that four
  // copies add up to cyan, not white, and the caption's white text stays apart from the lines crossing it.
  for (int col = 2; col < 4; ++col) {
    const double x = col * 128;
    const bool cyan = col == 2;
    const Rgb line = cyan ? Rgb{0.02, 0.62, 0.74} : Scale(pal::kMagenta, 0.75);
    const Rgb corner = cyan ? Rgb{0.05, 0.86, 0.95} : Mix(pal::kMagenta, Hex(0xffffff), 0.55);
    FillBlack(cr, x, 0, 128, 128);
    RoundedRect(cr, x + 3, 3, 122, 122, 14);
    SetColour(cr, line);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // Brighter corners: each rounded corner of the outline and a short stretch of its two sides.
    const double x0 = x + 3, y0 = 3, side = 122, r = 14, len = 10;
    SetColour(cr, corner);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 4; ++k) {
      // Corners clockwise from the top left; a is where each corner's arc starts.
      const double ccx = k == 0 || k == 3 ? x0 + r : x0 + side - r, ccy = k < 2 ? y0 + r : y0 + side - r;
      const double a = M_PI + k * M_PI / 2;
      // The arc runs clockwise; the straight stretches continue it along its tangents.
      const double b = a + M_PI / 2;
      cairo_new_sub_path(cr);
      cairo_move_to(cr, ccx + r * std::cos(a) + len * std::sin(a), ccy + r * std::sin(a) - len * std::cos(a));
      cairo_arc(cr, ccx, ccy, r, a, b);
      cairo_rel_line_to(cr, -len * std::sin(b), len * std::cos(b));
    }
    cairo_stroke(cr);
  }
  return c;
}

// --- Doors ---------------------------------------------------------------------------------------------------

struct DoorStyle {
  Rgb plate, rib, accent;
  bool hazard;  // diagonal stripes along the leading edge
};

const DoorStyle kIntroDoor{Hex(0x1b2550), Hex(0x2c3a72), pal::kCyan, false};
const DoorStyle kHowToDoor{Hex(0x2a2140), Hex(0x43365f), pal::kGold, true};
const DoorStyle kClearDoor{Hex(0x1d2a4a), Hex(0x31436e), pal::kGold, false};
const DoorStyle kMissDoor{Hex(0x3a1830), Hex(0x5a2446), pal::kMagenta, true};

// A door panel filling (x, y, w, h); edgeX/edgeY give the side of its leading edge (+1, -1 or 0).
void DrawDoor(cairo_t* cr, double x, double y, double w, double h, int edgeX, int edgeY, const DoorStyle& s) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  const bool vertical = edgeX != 0;  // leading edge is a vertical line
  cairo_pattern_t* grad =
      vertical ? cairo_pattern_create_linear(x, 0, x + w, 0) : cairo_pattern_create_linear(0, y, 0, y + h);
  const Rgb lit = Mix(s.plate, Hex(0xffffff), 0.12), shade = Scale(s.plate, 0.7);
  const bool litFirst = vertical ? edgeX < 0 : edgeY < 0;
  cairo_pattern_add_color_stop_rgb(grad, 0, (litFirst ? lit : shade).r, (litFirst ? lit : shade).g,
                                   (litFirst ? lit : shade).b);
  cairo_pattern_add_color_stop_rgb(grad, 1, (litFirst ? shade : lit).r, (litFirst ? shade : lit).g,
                                   (litFirst ? shade : lit).b);
  cairo_set_source(cr, grad);
  cairo_paint(cr);
  cairo_pattern_destroy(grad);

  // Ribs across the door, perpendicular to its motion.
  SetColour(cr, s.rib);
  if (vertical) {
    for (double yy = y + 24; yy < y + h; yy += 48) {
      cairo_rectangle(cr, x, yy, w, 10);
    }
  } else {
    for (double xx = x + 24; xx < x + w; xx += 48) {
      cairo_rectangle(cr, xx, y, 10, h);
    }
  }
  cairo_fill(cr);
  SetColour(cr, Scale(s.plate, 0.5));
  cairo_set_line_width(cr, 2);
  if (vertical) {
    for (double yy = y + 24; yy < y + h; yy += 48) {
      cairo_move_to(cr, x, yy + 11);
      cairo_line_to(cr, x + w, yy + 11);
    }
  } else {
    for (double xx = x + 24; xx < x + w; xx += 48) {
      cairo_move_to(cr, xx + 11, y);
      cairo_line_to(cr, xx + 11, y + h);
    }
  }
  cairo_stroke(cr);

  // Leading edge: a steel lip with a light strip, and optional warning stripes behind it.
  double ex, ey, ew, eh;
  if (vertical) {
    ew = 26, eh = h, ey = y, ex = edgeX > 0 ? x + w - ew : x;
  } else {
    ew = w, eh = 26, ex = x, ey = edgeY > 0 ? y + h - eh : y;
  }
  if (s.hazard) {
    cairo_save(cr);
    const double hx = vertical ? (edgeX > 0 ? ex - 40 : ex + ew) : ex;
    const double hy = vertical ? ey : (edgeY > 0 ? ey - 40 : ey + eh);
    const double hw = vertical ? 40 : ew, hh = vertical ? eh : 40;
    cairo_rectangle(cr, hx, hy, hw, hh);
    cairo_clip(cr);
    SetColour(cr, Scale(s.accent, 0.55));
    cairo_paint(cr);
    SetColour(cr, Scale(s.plate, 0.6));
    for (double k = -800; k < 1400; k += 40) {
      cairo_move_to(cr, k, -10);
      cairo_line_to(cr, k + 20, -10);
      cairo_line_to(cr, k + 20 + 500, 490);
      cairo_line_to(cr, k + 500, 490);
      cairo_close_path(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
  }
  cairo_rectangle(cr, ex, ey, ew, eh);
  cairo_pattern_t* lip =
      vertical ? cairo_pattern_create_linear(ex, 0, ex + ew, 0) : cairo_pattern_create_linear(0, ey, 0, ey + eh);
  cairo_pattern_add_color_stop_rgb(lip, 0, 0.30, 0.36, 0.52);
  cairo_pattern_add_color_stop_rgb(lip, 0.5, 0.62, 0.68, 0.82);
  cairo_pattern_add_color_stop_rgb(lip, 1, 0.26, 0.30, 0.44);
  cairo_set_source(cr, lip);
  cairo_fill(cr);
  cairo_pattern_destroy(lip);
  SetColour(cr, s.accent);
  if (vertical) {
    cairo_rectangle(cr, ex + ew / 2 - 2, ey, 4, eh);
  } else {
    cairo_rectangle(cr, ex, ey + eh / 2 - 2, ew, 4);
  }
  cairo_fill(cr);

  // Rivets along the outer border.
  SetColour(cr, Mix(s.rib, Hex(0xffffff), 0.25));
  for (double k = 12; k < (vertical ? h : w); k += 48) {
    const double ox = vertical ? (edgeX > 0 ? x + 10 : x + w - 10) : x + k;
    const double oy = vertical ? y + k : (edgeY > 0 ? y + 10 : y + h - 10);
    cairo_arc(cr, ox, oy, 3, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

// Half-circle of the emblem that meets its twin across the closed doors.
void DrawEmblemHalf(cairo_t* cr, double cx, double cy, double a0, const DoorStyle& s) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 92, a0, a0 + M_PI);
  cairo_close_path(cr);
  SetColour(cr, Scale(s.plate, 0.6));
  cairo_fill_preserve(cr);
  SetColour(cr, s.rib);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 70, a0, a0 + M_PI);
  SetColour(cr, Scale(s.accent, 0.7));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
}

// Intro doors (left or right half of a full-screen picture).
std::unique_ptr<Canvas> SideDoor(bool left, const DoorStyle& s, bool numberPlate) {
  auto c = std::make_unique<Canvas>(640, 480);
  cairo_t* cr = c->cr();
  if (left) {
    DrawDoor(cr, 0, 0, 320, 480, +1, 0, s);
    DrawEmblemHalf(cr, 320, 240, M_PI / 2, s);
    if (numberPlate) {
      // Recessed plate behind the stage number, which rides on this door.
      RoundedRect(cr, 22, 182, 246, 116, 12);
      SetColour(cr, Hex(0x060a18));
      cairo_fill_preserve(cr);
      SetColour(cr, Scale(s.accent, 0.6));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
  } else {
    DrawDoor(cr, 320, 0, 320, 480, -1, 0, s);
    DrawEmblemHalf(cr, 320, 240, -M_PI / 2, s);
  }
  return c;
}

std::unique_ptr<Canvas> DoorSL() { return SideDoor(true, kIntroDoor, true); }
std::unique_ptr<Canvas> DoorSR() { return SideDoor(false, kIntroDoor, false); }
std::unique_ptr<Canvas> DoorHL() { return SideDoor(true, kHowToDoor, false); }
std::unique_ptr<Canvas> DoorHR() { return SideDoor(false, kHowToDoor, false); }

// Clear and miss doors: the upper or lower half of a full-screen picture.
std::unique_ptr<Canvas> FlatDoor(bool upper, double split, const DoorStyle& s) {
  auto c = std::make_unique<Canvas>(640, 480);
  cairo_t* cr = c->cr();
  if (upper) {
    DrawDoor(cr, 0, 0, 640, split, 0, +1, s);
    DrawEmblemHalf(cr, 320, split, M_PI, s);
  } else {
    DrawDoor(cr, 0, 480 - split, 640, split, 0, -1, s);
    DrawEmblemHalf(cr, 320, 480 - split, 0, s);
  }
  return c;
}

std::unique_ptr<Canvas> DoorCU() { return FlatDoor(true, 240, kClearDoor); }
std::unique_ptr<Canvas> DoorCD() { return FlatDoor(false, 240, kClearDoor); }
// The upper miss door is sampled down to v 0.98, so its edge sits at row 235 to meet the lower one mid-screen.
std::unique_ptr<Canvas> DoorMU() { return FlatDoor(true, 235, kMissDoor); }
std::unique_ptr<Canvas> DoorMD() { return FlatDoor(false, 240, kMissDoor); }

// Stage number sheet: digits 1..9,0 in 60-pixel cells above, the ordinal labels in 120-pixel cells below.
std::unique_ptr<Canvas> DoorNo() {
  auto c = std::make_unique<Canvas>(600, 208);
  cairo_t* cr = c->cr();
  const char* digits = "1234567890";
  for (int k = 0; k < 10; ++k) {
    TextStyle s;
    s.font = Font::kLatin;
    s.size = 92;
    s.fill = Mix(pal::kIce, Hex(0xffffff), 0.3);
    s.outline = 3;
    s.outlineColour = Hex(0x1b4f8c);
    s.maxWidth = 48;
    DrawText(cr, std::string(1, digits[k]), 60 * k + 30, 54, s);
  }
  const char* labels[4] = {"st", "nd", "rd", "th"};
  for (int k = 0; k < 4; ++k) {
    TextStyle s;
    s.font = Font::kLatin;
    s.size = 54;
    s.fill = pal::kGold;
    s.outline = 3;
    s.outlineColour = Hex(0x5a3a08);
    s.maxWidth = 104;
    DrawText(cr, labels[k], 120 * k + 60, 160, s);
  }
  return c;
}

// A sign on the closed doors: a banner with a big line and a Japanese line.
void DrawBanner(cairo_t* cr, double x, double y, double w, double h, Rgb accent) {
  RoundedRect(cr, x, y, w, h, 18);
  FillVertical(cr, y, y + h, {0.10, 0.14, 0.30}, {0.03, 0.05, 0.13});
  SetColour(cr, accent);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  RoundedRect(cr, x + 8, y + 8, w - 16, h - 16, 12);
  SetColour(cr, Scale(accent, 0.45));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

std::unique_ptr<Canvas> Sign(const char* big, const char* japanese, Rgb accent, double x, double w) {
  auto c = std::make_unique<Canvas>(640, 480);
  cairo_t* cr = c->cr();
  DrawBanner(cr, x, 168, w, 144, accent);
  TextStyle s;
  s.font = Font::kLatin;
  s.size = 56;
  s.fill = Mix(accent, Hex(0xffffff), 0.45);
  s.outline = 3;
  s.outlineColour = Scale(accent, 0.35);
  s.maxWidth = w - 50;
  s.spacing = 3;
  DrawText(cr, big, x + w / 2, 222, s);
  TextStyle j;
  j.font = Font::kJapanese;
  j.size = 26;
  j.fill = pal::kWhite;
  j.outline = 2;
  j.outlineColour = Scale(accent, 0.3);
  j.maxWidth = w - 50;
  DrawText(cr, japanese, x + w / 2, 278, j);
  return c;
}

// The stage number is drawn at x 30..260 over the left door, so the intro sign keeps to the right.
std::unique_ptr<Canvas> DoorSW() { return Sign("STAGE", "ステージ スタート！", pal::kCyan, 290, 326); }
std::unique_ptr<Canvas> DoorCH() { return Sign("CLEAR!", "ステージ クリア！", pal::kGold, 110, 420); }
std::unique_ptr<Canvas> DoorMH() { return Sign("MISS...", "もういちど チャレンジ！", pal::kMagenta, 110, 420); }
std::unique_ptr<Canvas> DoorHH() { return Sign("HOW TO PLAY", "あそびかた", pal::kGold, 80, 480); }

// Hint strips: five rows of 500 x 50, drawn additively at the bottom left from x 206 of a row on. The title's
// row calls to start; the others give the keys with a Japanese line over an English one, each within what its
// scene leaves clear: the menu's caption panel starts at x 378 of its row, the options' text card at x 468,
// and stage select shows the row to its end.
std::unique_ptr<Canvas> Stand() {
  auto c = std::make_unique<Canvas>(500, 250);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 500, 250);
  struct Row {
    const char* first;
    const char* second;
    double maxWidth;  // from x 220
  } rows[5] = {
      {"PRESS ENTER", "Enterキーでスタート", 142},
      {"↑↓ えらぶ  Enter けってい", "↑↓ select  Enter confirm", 150},
      {"←→↑↓ えらぶ  Enter スタート", "←→↑↓ select  Enter start", 270},
      {"↑↓ 項目  ←→ 切りかえ  Enter けってい", "↑↓ item  ←→ change  Enter confirm", 240},
      {"Space メニューにもどる", "Space back to the menu", 270},
  };
  for (int row = 0; row < 5; ++row) {
    // The options show their row with its top at y 435, where the cursor ring turning on the back item
    // reaches down to about 443: that row sits 5 pixels lower, its last line ending at the screen's edge.
    const double y = row * 50 + (row == 3 ? 5 : 0);
    cairo_new_path(cr);
    cairo_move_to(cr, 206, y + 9);
    cairo_line_to(cr, 214, y + 21);
    cairo_line_to(cr, 206, y + 33);
    cairo_close_path(cr);
    SetColour(cr, pal::kCyan);
    cairo_fill(cr);
    const bool call = row == 0;
    TextStyle a;
    a.font = call ? Font::kLatin : Font::kJapanese;
    a.size = call ? 15 : 13;
    a.fill = pal::kWhite;
    a.outline = 1;
    a.outlineColour = Scale(pal::kCyan, 0.35);
    a.maxWidth = rows[row].maxWidth;
    DrawTextLeft(cr, rows[row].first, 220, y + (call ? 19 : 20), a);
    TextStyle b = a;
    b.font = call ? Font::kJapanese : Font::kLatinCondensed;
    b.size = call ? 12 : 11.5;
    b.bold = false;
    b.fill = pal::kCyan;
    b.outline = 0;
    DrawTextLeft(cr, rows[row].second, 220, y + (call ? 37 : 36), b);
  }
  return c;
}

// Title screen, fully opaque; its lower left stays dark for the pulsing hint.
std::unique_ptr<Canvas> Title() {
  auto c = std::make_unique<Canvas>(640, 480);
  cairo_t* cr = c->cr();
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 480);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.05, 0.07, 0.18);
  cairo_pattern_add_color_stop_rgb(sky, 0.55, 0.10, 0.06, 0.24);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.02, 0.02, 0.06);
  cairo_set_source(cr, sky);
  cairo_paint(cr);
  cairo_pattern_destroy(sky);
  Rng rng(7);
  for (int i = 0; i < 110; ++i) {
    const double x = rng.Uniform() * 640, y = rng.Uniform() * 330, r = 0.5 + rng.Uniform() * 1.2;
    SetColour(cr, Mix(pal::kIce, Hex(0xffffff), rng.Uniform()), 0.35 + rng.Uniform() * 0.6);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  // A faint field grid fading towards the horizon.
  for (int k = 0; k <= 16; ++k) {
    const double x = 40 * k;
    cairo_move_to(cr, 320 + (x - 320) * 0.35, 330);
    cairo_line_to(cr, x, 480);
  }
  for (int k = 0; k < 6; ++k) {
    const double t = k / 5.0, y = 330 + 150 * t * t;
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, 640, y);
  }
  SetColour(cr, Hex(0x2a3a8a), 0.35);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);

  // Glow behind the name.
  cairo_save(cr);
  cairo_translate(cr, 320, 175);
  cairo_scale(cr, 2.6, 1);
  cairo_pattern_t* halo = cairo_pattern_create_radial(0, 0, 0, 0, 0, 110);
  cairo_pattern_add_color_stop_rgba(halo, 0, 0.25, 0.45, 0.95, 0.45);
  cairo_pattern_add_color_stop_rgba(halo, 1, 0.25, 0.45, 0.95, 0);
  cairo_set_source(cr, halo);
  cairo_paint(cr);
  cairo_pattern_destroy(halo);
  cairo_restore(cr);

  // A shot's ricochet: from the launcher to the right wall, across to the left one, into the blocks.
  const double path[][2] = {{420, 452}, {628, 300}, {300, 60}, {12, 270}, {150, 370}};
  for (int i = 0; i + 1 < 5; ++i) {
    const double dx = path[i + 1][0] - path[i][0], dy = path[i + 1][1] - path[i][1];
    const double len = std::hypot(dx, dy);
    for (double t = 10; t < len; t += 14) {
      const double px = path[i][0] + dx * t / len, py = path[i][1] + dy * t / len;
      SetColour(cr, pal::kCyan, 0.3 + 0.5 * (i + t / len) / 4);
      cairo_arc(cr, px, py, 2.2, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  for (int i = 1; i < 4; ++i) {
    cairo_pattern_t* flash = cairo_pattern_create_radial(path[i][0], path[i][1], 0, path[i][0], path[i][1], 20);
    cairo_pattern_add_color_stop_rgba(flash, 0, 0.85, 0.97, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(flash, 1, 0.37, 0.89, 1, 0);
    cairo_set_source(cr, flash);
    cairo_arc(cr, path[i][0], path[i][1], 20, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(flash);
  }
  // Blocks waiting at the lower left, under the ball's last bounce; the right side holds the launcher.
  const int blocks[][3] = {{130, 380, 10}, {170, 380, 1}, {90, 420, 4}, {130, 420, 2},
                           {170, 420, 3},  {210, 420, 5}, {50, 380, 7}, {210, 380, 12}};
  for (const auto& b : blocks) DrawBlock(cr, b[2], b[0] - 20, b[1] - 20);
  DrawBall(cr, 150, 370, 6, pal::kBallUniversal);
  cairo_save(cr);
  cairo_translate(cr, 420, 452);
  cairo_rotate(cr, std::atan2(300 - 452, 628 - 420) + M_PI / 2);
  cairo_translate(cr, -20, -50);
  DrawBarrel(cr);
  cairo_restore(cr);
  DrawBall(cr, 420, 452, 9, pal::kBallRed);
  DrawBall(cr, 560, 120, 11, pal::kBallBlue);
  DrawBall(cr, 90, 110, 8, pal::kBallYellow);

  TextStyle logo;
  logo.font = Font::kLatin;
  logo.size = 104;
  logo.fill = Hex(0xffffff);
  logo.gradient = true;
  logo.fillBottom = Hex(0x9fdcff);
  logo.outline = 5;
  logo.outlineColour = Hex(0x1f5fa8);
  logo.glow = 7;
  logo.glowColour = Hex(0x0d2350);
  logo.spacing = 4;
  DrawText(cr, "PELLOX", 320, 170, logo);
  TextStyle sub;
  sub.font = Font::kJapanese;
  sub.size = 30;
  sub.fill = pal::kGold;
  sub.outline = 2.5;
  sub.outlineColour = Hex(0x4a2a05);
  sub.spacing = 10;
  DrawText(cr, "ペロックス", 320, 252, sub);
  TextStyle tag;
  tag.font = Font::kLatinCondensed;
  tag.size = 15;
  tag.fill = pal::kCyan;
  tag.spacing = 3;
  DrawText(cr, "RICOCHET PUZZLE", 320, 290, tag);
  return c;
}

std::unique_ptr<Canvas> Now() { return Solid(pal::kNight); }

// The opening logo, on white, which the loader keys out; shown 338 x 174 on black.
std::unique_ptr<Canvas> Logo() {
  auto c = std::make_unique<Canvas>(338, 174);
  cairo_t* cr = c->cr();
  // Emblem: a ring with a ball bouncing inside it.
  const double cx = 62, cy = 87;
  cairo_arc(cr, cx, cy, 50, 0, 2 * M_PI);
  SetColour(cr, Hex(0x10183a));
  cairo_fill(cr);
  cairo_arc(cr, cx, cy, 50, 0, 2 * M_PI);
  SetColour(cr, pal::kCyan);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_move_to(cr, cx - 26, cy + 30);
  cairo_line_to(cr, cx + 6, cy - 32);
  cairo_line_to(cr, cx + 28, cy + 8);
  SetColour(cr, pal::kGold);
  cairo_set_line_width(cr, 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // The ball, lit from the upper left; no pixel may come near the white key.
  cairo_pattern_t* ball = cairo_pattern_create_radial(cx + 24, cy + 4, 1, cx + 28, cy + 8, 11);
  cairo_pattern_add_color_stop_rgb(ball, 0, 1.0, 0.69, 0.63);
  cairo_pattern_add_color_stop_rgb(ball, 0.5, pal::kBallRed.r, pal::kBallRed.g, pal::kBallRed.b);
  cairo_pattern_add_color_stop_rgb(ball, 1, 0.5, 0.09, 0.09);
  cairo_set_source(cr, ball);
  cairo_arc(cr, cx + 28, cy + 8, 11, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(ball);
  TextStyle name;
  name.font = Font::kLatin;
  name.size = 42;
  name.fill = Hex(0xbfe6ff);
  name.outline = 2;
  name.outlineColour = Hex(0x1f5fa8);
  name.spacing = 2;
  DrawText(cr, "PELLOX", 230, 74, name);
  TextStyle team;
  team.font = Font::kLatinCondensed;
  team.size = 17;
  team.fill = pal::kCyan;
  team.spacing = 5;
  DrawText(cr, "GAME PROJECT", 230, 116, team);
  return c;
}

}  // namespace shared_pictures
