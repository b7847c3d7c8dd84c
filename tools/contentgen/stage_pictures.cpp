// Pictures of the stage-play and how-to scenes: frame, blocks, balls, launcher, display parts and backgrounds.
#include <cmath>
#include <string>

#include "pictures.h"

namespace stage_pictures {

void Clear(cairo_t* cr) {
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The colour the unused round slots are covered with; the whole tray around them has it.
constexpr Rgb kTray = Hex(0x18224a);

// Full-screen frame around the field and the display. Drawn with v from 0.005, so the art is laid out in screen
// pixels and squeezed into texture rows 2.4..480.
std::unique_ptr<Canvas> BackC() {
  auto c = std::make_unique<Canvas>(640, 480);
  cairo_t* cr = c->cr();
  SetColour(cr, Hex(0x2a3566));
  cairo_paint(cr);
  cairo_translate(cr, 0, 2.4);
  cairo_scale(cr, 1, 477.6 / 480);

  // Steel frame.
  cairo_rectangle(cr, 0, 0, 640, 480);
  FillVertical(cr, 0, 480, Hex(0x34427a), Hex(0x1c2550));
  cairo_new_path(cr);

  // Field: deep navy with a faint grid on the cell edges and a deck under the launcher.
  cairo_rectangle(cr, 10, 10, 440, 470);
  FillVertical(cr, 10, 480, Hex(0x0a1130), Hex(0x060a1c));
  cairo_new_path(cr);
  cairo_set_line_width(cr, 1);
  SetColour(cr, Hex(0x141f4a));
  for (int x = 50; x < 450; x += 40) {
    cairo_move_to(cr, x + 0.5, 10);
    cairo_line_to(cr, x + 0.5, 480);
  }
  for (int y = 50; y < 480; y += 40) {
    cairo_move_to(cr, 10, y + 0.5);
    cairo_line_to(cr, 450, y + 0.5);
  }
  cairo_stroke(cr);
  cairo_arc(cr, 230, 480, 46, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  SetColour(cr, Hex(0x121c44));
  cairo_fill_preserve(cr);
  SetColour(cr, Scale(pal::kCyan, 0.55));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, 230, 480, 30, M_PI, 2 * M_PI);
  SetColour(cr, Scale(pal::kCyan, 0.3));
  cairo_stroke(cr);
  // Field border: a bright inner line.
  cairo_rectangle(cr, 9, 9, 442, 475);
  SetColour(cr, Scale(pal::kCyan, 0.45));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);

  // Display column.
  RoundedRect(cr, 458, 6, 180, 472, 8);
  FillVertical(cr, 6, 478, Hex(0x222d5e), Hex(0x151d40));
  cairo_new_path(cr);

  // Queue window: the turning background shows through.
  RoundedRect(cr, 463, 13, 174, 258, 10);
  SetColour(cr, Scale(pal::kCyan, 0.6));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundedRect(cr, 466, 16, 168, 252, 8);
  Clear(cr);
  cairo_new_path(cr);

  // Next ball.
  RoundedRect(cr, 464, 275, 172, 58, 8);
  SetColour(cr, Hex(0x0c1434));
  cairo_fill_preserve(cr);
  SetColour(cr, Scale(pal::kCyan, 0.4));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  TextStyle label;
  label.font = Font::kLatinCondensed;
  label.size = 10;
  label.fill = Scale(pal::kCyan, 0.85);
  label.spacing = 1.5;
  DrawText(cr, "NEXT", 590, 318, label);

  // Round tray: one flat colour, which also covers the slots a stage does not use.
  RoundedRect(cr, 468, 336, 80, 86, 8);
  SetColour(cr, kTray);
  cairo_fill_preserve(cr);
  SetColour(cr, Scale(pal::kCyan, 0.4));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  const double slots[6][2] = {{530, 349}, {530, 369}, {530, 389}, {530, 409}, {509, 409}, {488, 409}};
  for (const auto& s : slots) {
    cairo_arc(cr, s[0], s[1], 8, 0, 2 * M_PI);
    SetColour(cr, Hex(0x070c22));
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0x4a5c9a));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  label.size = 9;
  DrawText(cr, "SHOT", 493, 346, label);

  // Under the SET button.
  RoundedRect(cr, 552, 336, 84, 86, 8);
  SetColour(cr, Hex(0x0c1434));
  cairo_fill(cr);

  // Stage number window over the scrolling band, its border whole above the screen's bottom edge.
  RoundedRect(cr, 459, 425, 180, 50, 9);
  SetColour(cr, Scale(pal::kCyan, 0.6));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  RoundedRect(cr, 462, 428, 174, 44, 7);
  Clear(cr);
  cairo_new_path(cr);
  return c;
}

// A block of the given code in the 40 x 40 cell at (x, y).
void DrawBlockCell(cairo_t* cr, int code, double x, double y) {
  const double cx = x + 20, cy = y + 20;
  auto body = [&](Rgb top, Rgb bottom, Rgb edge) {
    RoundedRect(cr, x + 1, y + 1, 38, 38, 6);
    FillVertical(cr, y + 1, y + 39, top, bottom);
    SetColour(cr, edge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Bevel light along the top.
    RoundedRect(cr, x + 4, y + 4, 32, 32, 4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  };
  auto arrow = [&](double dx, double dy) {
    // Shaft and head pointing along (dx, dy), plus a light bar on each deflecting face.
    const double len = std::hypot(dx, dy);
    const double ux = dx / len, uy = dy / len, px = -uy, py = ux;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - ux * 11, cy - uy * 11);
    cairo_line_to(cr, cx + ux * 4, cy + uy * 4);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, pal::kCyan);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + ux * 13, cy + uy * 13);
    cairo_line_to(cr, cx + ux * 1 + px * 9, cy + uy * 1 + py * 9);
    cairo_line_to(cr, cx + ux * 1 - px * 9, cy + uy * 1 - py * 9);
    cairo_close_path(cr);
    SetColour(cr, pal::kIce);
    cairo_fill_preserve(cr);
    SetColour(cr, pal::kCyan);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    SetColour(cr, pal::kCyan);
    if (dx > 0) cairo_rectangle(cr, x + 34, y + 6, 3, 28);
    if (dx < 0) cairo_rectangle(cr, x + 3, y + 6, 3, 28);
    if (dy > 0) cairo_rectangle(cr, x + 6, y + 34, 28, 3);
    if (dy < 0) cairo_rectangle(cr, x + 6, y + 3, 28, 3);
    cairo_fill(cr);
  };
  switch (code) {
    case 0:  // flash: a bright square, used by bursts
      RoundedRect(cr, x + 1, y + 1, 38, 38, 6);
      SetColour(cr, pal::kCyan);
      cairo_fill(cr);
      RoundedRect(cr, x + 6, y + 6, 28, 28, 4);
      SetColour(cr, pal::kIce);
      cairo_fill(cr);
      RoundedRect(cr, x + 12, y + 12, 16, 16, 3);
      SetColour(cr, Hex(0xffffff));
      cairo_fill(cr);
      break;
    case 1:
    case 2:
    case 3: {
      const Rgb col = pal::Ball(code);
      body(Mix(col, Hex(0xffffff), 0.3), Scale(col, 0.55), Scale(col, 0.3));
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, 7.5, 0, 2 * M_PI);
      SetColour(cr, Scale(col, 0.4));
      cairo_fill(cr);
      cairo_arc(cr, cx - 1.5, cy - 1.5, 4, 0, 2 * M_PI);
      SetColour(cr, Mix(col, Hex(0xffffff), 0.6));
      cairo_fill(cr);
      break;
    }
    case 4: {  // breakable: frosted glass with cracks
      body(Hex(0xc4bde6), Hex(0x6e6696), Hex(0x3c365c));
      cairo_new_path(cr);
      cairo_move_to(cr, x + 8, y + 12);
      cairo_line_to(cr, x + 18, y + 19);
      cairo_line_to(cr, x + 15, y + 30);
      cairo_move_to(cr, x + 18, y + 19);
      cairo_line_to(cr, x + 30, y + 15);
      cairo_line_to(cr, x + 33, y + 8);
      cairo_move_to(cr, x + 30, y + 15);
      cairo_line_to(cr, x + 28, y + 31);
      SetColour(cr, Hex(0x3c365c));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      break;
    }
    case 5: {  // solid steel
      body(Hex(0x5a6890), Hex(0x2a3250), Hex(0x161b30));
      cairo_save(cr);
      RoundedRect(cr, x + 6, y + 6, 28, 28, 3);
      cairo_clip(cr);
      SetColour(cr, Hex(0x222a45));
      cairo_set_line_width(cr, 2.5);
      for (int k = -40; k < 40; k += 7) {
        cairo_move_to(cr, x + k, y + 40);
        cairo_line_to(cr, x + k + 40, y);
      }
      cairo_stroke(cr);
      cairo_restore(cr);
      for (int k = 0; k < 4; ++k) {
        cairo_arc(cr, x + (k & 1 ? 33 : 7), y + (k & 2 ? 33 : 7), 2.2, 0, 2 * M_PI);
        SetColour(cr, Hex(0x9aa6c8));
        cairo_fill(cr);
      }
      break;
    }
    case 6:
    case 7:
    case 8:
    case 9:
    case 11:
    case 12:
    case 13:
    case 14: {
      body(Hex(0x3a4a80), Hex(0x1c2448), Hex(0x0e1430));
      static const double dirs[15][2] = {{0, 0},  {0, 0}, {0, 0}, {0, 0},  {0, 0},   {0, 0},  {1, 0}, {0, -1},
                                         {-1, 0}, {0, 1}, {0, 0}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
      arrow(dirs[code][0], dirs[code][1]);
      break;
    }
    case 10: {  // target: a glowing gem
      body(Hex(0x9a2a6e), Hex(0x420c30), Hex(0x26061a));
      cairo_new_path(cr);
      cairo_move_to(cr, cx, cy - 13);
      cairo_line_to(cr, cx + 11, cy);
      cairo_line_to(cr, cx, cy + 13);
      cairo_line_to(cr, cx - 11, cy);
      cairo_close_path(cr);
      FillVertical(cr, cy - 13, cy + 13, Hex(0xffd0ec), pal::kMagenta);
      SetColour(cr, Hex(0xffffff));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
      cairo_move_to(cr, cx - 11, cy);
      cairo_line_to(cr, cx + 11, cy);
      cairo_move_to(cr, cx, cy - 13);
      cairo_line_to(cr, cx, cy + 13);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      break;
    }
    default:
      break;
  }
}

// 10 shimmer frames by 15 block codes, 40 x 40 cells.
std::unique_ptr<Canvas> Block() {
  auto c = std::make_unique<Canvas>(400, 600);
  cairo_t* cr = c->cr();
  for (int code = 0; code < 15; ++code) {
    for (int f = 0; f < 10; ++f) {
      const double x = f * 40, y = code * 40;
      DrawBlockCell(cr, code, x, y);
      if (f == 0) continue;
      // A diagonal glint crosses the block over frames 1..9.
      cairo_save(cr);
      RoundedRect(cr, x + 1, y + 1, 38, 38, 6);
      cairo_clip(cr);
      const double t = -44 + (f - 1) * 10.0;  // glint position along the diagonal
      cairo_new_path(cr);
      cairo_move_to(cr, x + t, y + 40);
      cairo_line_to(cr, x + t + 9, y + 40);
      cairo_line_to(cr, x + t + 9 + 40, y);
      cairo_line_to(cr, x + t + 40, y);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
      cairo_fill(cr);
      cairo_restore(cr);
    }
  }
  return c;
}

// Balls by type, 56 x 56 each: drawn from 6 to 55 pixels wide and as bursts.
std::unique_ptr<Canvas> Button2() {
  auto c = std::make_unique<Canvas>(224, 56);
  cairo_t* cr = c->cr();
  for (int t = 0; t < 4; ++t) {
    const double cx = t * 56 + 28, cy = 28;
    DrawBall(cr, cx, cy, 26.5, pal::Ball(t));
    if (t == 0) {
      // The universal ball carries a small star: it breaks every colour.
      cairo_new_path(cr);
      for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4 - M_PI / 2, r = k % 2 ? 4 : 11;
        cairo_line_to(cr, cx + 5 + r * std::cos(a), cy + 5 + r * std::sin(a));
      }
      cairo_close_path(cr);
      SetColour(cr, Hex(0x9a7cff));
      cairo_fill(cr);
    }
  }
  return c;
}

// The launcher barrel, pointing up, turned about the picture's centre; its hub is open for the next-ball icon.
std::unique_ptr<Canvas> Player() {
  auto c = std::make_unique<Canvas>(40, 100);
  DrawBarrel(c->cr());
  return c;
}

// Trail glows by type, 20 x 20 each, on black for additive drawing.
std::unique_ptr<Canvas> Ora() {
  auto c = std::make_unique<Canvas>(80, 20);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 80, 20);
  for (int t = 0; t < 4; ++t) {
    const Rgb col = pal::Ball(t);
    RadialDisc(cr, t * 20 + 10.5, 10, 9.5,
               {{0, Mix(col, Hex(0xffffff), 0.7)}, {0.3, col}, {0.7, Scale(col, 0.3)}, {1, {0, 0, 0}}});
  }
  return c;
}

// Bounce bars: row b-1 shows b lit pips of ten, in the left half.
std::unique_ptr<Canvas> Ref() {
  auto c = std::make_unique<Canvas>(200, 250);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 100, 250);
  for (int b = 1; b <= 10; ++b) {
    const double y = (b - 1) * 25;
    // The pictures' x 2..100 is shown at x 540..640 beside the NEXT ball and 64 pixels wide right of the
    // queue's balls, over their right edge: the cells keep to x 21..91, clear of a queue ball and on screen 3
    // pixels short of the NEXT panel's right border.
    for (int i = 0; i < 10; ++i) {
      const double x = 21 + i * 7.2;
      RoundedRect(cr, x, y + 7, 5.2, 14, 2);
      if (i < b) {
        const Rgb col = Mix(pal::kCyan, pal::kGold, i / 9.0);
        FillVertical(cr, y + 7, y + 21, Mix(col, Hex(0xffffff), 0.5), col);
        cairo_new_path(cr);
      } else {
        SetColour(cr, Hex(0x1a2450));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      }
    }
  }
  return c;
}

// The stage label in the upper right quarter, shown at y 439..479 inside the stage number window, whose
// border runs along y 473.5..476.5: both lines keep above it.
std::unique_ptr<Canvas> Stage2() {
  auto c = std::make_unique<Canvas>(208, 80);
  cairo_t* cr = c->cr();
  FillBlack(cr, 104, 0, 104, 40);
  TextStyle s;
  s.font = Font::kLatinCondensed;
  s.size = 21;
  s.fill = pal::kIce;
  s.outline = 1.2;
  s.outlineColour = Scale(pal::kCyan, 0.45);
  s.spacing = 2;
  DrawText(cr, "STAGE", 156, 10.5, s);
  TextStyle j;
  j.font = Font::kJapanese;
  j.size = 10;
  j.fill = pal::kCyan;
  DrawText(cr, "ステージ", 156, 26, j);
  return c;
}

// Digits: large ones (additive) above, small ones (drawn normally, squashed to 28 x 28) in v 0.55..0.95.
std::unique_ptr<Canvas> Point() {
  auto c = std::make_unique<Canvas>(280, 112);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 280, 56);
  for (int d = 0; d < 10; ++d) {
    TextStyle big;
    big.font = Font::kLatin;
    big.size = 47;
    big.fill = pal::kIce;
    big.outline = 1.5;
    big.outlineColour = Scale(pal::kCyan, 0.5);
    big.glow = 1.5;
    big.glowColour = Scale(pal::kCyan, 0.2);
    big.maxWidth = 23;
    // Shown at y 424..480 inside the stage number window: a little above the middle, clear of its border.
    DrawText(cr, std::to_string(d), d * 28 + 14, 25, big);
    cairo_save(cr);
    MapCell(cr, d * 28, 0.55 * 112, 28, 0.4 * 112, 28, 28);
    TextStyle small;
    small.font = Font::kLatin;
    small.size = 24;
    small.fill = pal::kGold;
    small.outline = 2;
    small.outlineColour = Hex(0x3a2404);
    small.maxWidth = 20;
    DrawText(cr, std::to_string(d), 14, 14, small);
    cairo_restore(cr);
  }
  return c;
}

// The SET button: unlit left half, lit right half.
std::unique_ptr<Canvas> Set() {
  auto c = std::make_unique<Canvas>(180, 90);
  cairo_t* cr = c->cr();
  for (int lit = 0; lit < 2; ++lit) {
    const double x = lit * 90;
    RoundedRect(cr, x + 4, 4, 82, 82, 16);
    if (lit) {
      FillVertical(cr, 4, 86, Hex(0xffe39a), Hex(0xd9801c));
      SetColour(cr, pal::kIce);
    } else {
      FillVertical(cr, 4, 86, Hex(0x3a4670), Hex(0x1a2144));
      SetColour(cr, Hex(0x54639a));
    }
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    RoundedRect(cr, x + 10, 10, 70, 70, 11);
    SetColour(cr, lit ? Hex(0xfff6d8) : Hex(0x2a3458));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    TextStyle s;
    s.font = Font::kLatin;
    s.size = 28;
    s.fill = lit ? Hex(0xffffff) : Hex(0x7d88b0);
    s.outline = lit ? 2.5 : 0;
    s.outlineColour = Hex(0x8a3f06);
    s.spacing = 1;
    DrawText(cr, "SET", x + 45, 32, s);
    TextStyle j;
    j.font = Font::kJapanese;
    j.size = 12;
    j.fill = lit ? Hex(0x5a2804) : Hex(0x7d88b0);
    DrawText(cr, lit ? "発射OK" : "準備中", x + 45, 56, j);
    // The English line, as under the menus' captions: still placing the round's shots, or ready to launch.
    TextStyle e;
    e.font = Font::kLatinCondensed;
    e.size = 9;
    e.fill = lit ? Hex(0x5a2804) : Hex(0x6a76a0);
    e.spacing = 1.5;
    DrawText(cr, lit ? "FIRE!" : "AIMING", x + 45, 70, e);
  }
  return c;
}

// Saved-path strips by type, 20 pixels wide; the picture's top lies at the segment's far end.
std::unique_ptr<Canvas> Line() {
  auto c = std::make_unique<Canvas>(80, 256);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 80, 256);
  for (int t = 0; t < 4; ++t) {
    const Rgb col = pal::Ball(t);
    const double x = t * 20;
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 20, 0);
    const Rgb stops[] = {{0, 0, 0}, Scale(col, 0.25), col,      Mix(col, Hex(0xffffff), 0.7),
                         col,       Scale(col, 0.25), {0, 0, 0}};
    const double at[] = {0, 0.2, 0.4, 0.5, 0.6, 0.8, 1};
    for (int k = 0; k < 7; ++k) cairo_pattern_add_color_stop_rgb(p, at[k], stops[k].r, stops[k].g, stops[k].b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, 0, 20, 256);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    for (int y = 16; y < 256; y += 32) {
      cairo_new_path(cr);
      cairo_move_to(cr, x + 4, y + 5);
      cairo_line_to(cr, x + 10, y - 2);
      cairo_line_to(cr, x + 16, y + 5);
      SetColour(cr, Mix(col, Hex(0xffffff), 0.8));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
  return c;
}

// Two background layers: turning radial art in v 0..0.7 and a horizontally tiling band in v 0.7..1.
std::unique_ptr<Canvas> Gra() {
  constexpr int kW = 360, kH = 514, kSplit = 360;
  auto c = std::make_unique<Canvas>(kW, kH);
  cairo_t* cr = c->cr();
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, kW, kSplit);
  cairo_clip(cr);
  RadialDisc(cr, 180, 180, 260, {{0, Hex(0x34206a)}, {0.45, Hex(0x1a1448)}, {1, Hex(0x080a20)}});
  cairo_translate(cr, 180, 180);
  for (int k = 0; k < 16; ++k) {
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_arc(cr, 0, 0, 300, k * M_PI / 8, k * M_PI / 8 + M_PI / 16);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.45, 0.55, 1.0, k % 2 ? 0.06 : 0.12);
    cairo_fill(cr);
  }
  for (int r = 30; r < 260; r += 34) {
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.5, 0.8, 1.0, 0.14);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  for (int k = 0; k < 6; ++k) {
    const double a = k * M_PI / 3;
    cairo_arc(cr, 120 * std::cos(a), 120 * std::sin(a), 6, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.6, 0.9, 1.0, 0.5);
    cairo_fill(cr);
  }
  cairo_restore(cr);

  // Band: everything periodic in x with the picture's width.
  cairo_save(cr);
  cairo_rectangle(cr, 0, kSplit, kW, kH - kSplit);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, kSplit, kW, kH - kSplit);
  FillVertical(cr, kSplit, kH, Hex(0x141a48), Hex(0x0a0d26));
  cairo_new_path(cr);
  for (int wave = 0; wave < 3; ++wave) {
    const double base = kSplit + 40 + wave * 38, amp = 10 + wave * 4;
    const int cycles = wave + 1;
    cairo_new_path(cr);
    for (int x = 0; x <= kW; x += 2) {
      cairo_line_to(cr, x, base + amp * std::sin(2 * M_PI * cycles * x / kW + wave));
    }
    cairo_set_source_rgba(cr, 0.4, 0.7, 1.0, 0.22);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  Rng rng(11);
  for (int i = 0; i < 24; ++i) {
    const double x = rng.Uniform() * kW, y = kSplit + 12 + rng.Uniform() * (kH - kSplit - 24);
    const double r = 1.5 + rng.Uniform() * 2.5;
    for (int shift = -1; shift <= 1; ++shift) {
      cairo_arc(cr, x + shift * kW, y, r, 0, 2 * M_PI);
      cairo_set_source_rgba(cr, 0.7, 0.9, 1.0, 0.55);
      cairo_fill(cr);
    }
  }
  cairo_restore(cr);
  return c;
}

}  // namespace stage_pictures

void DrawBlock(cairo_t* cr, int code, double x, double y) { stage_pictures::DrawBlockCell(cr, code, x, y); }

void DrawBarrel(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 13, 37);
  cairo_line_to(cr, 14.5, 8);
  cairo_line_to(cr, 25.5, 8);
  cairo_line_to(cr, 27, 37);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(13, 0, 27, 0);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.25, 0.30, 0.48);
  cairo_pattern_add_color_stop_rgb(p, 0.45, 0.78, 0.84, 0.96);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.26, 0.42);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_rectangle(cr, 19, 10, 2, 26);
  SetColour(cr, pal::kCyan);
  cairo_fill(cr);
  RoundedRect(cr, 12, 2, 16, 8, 2);
  SetColour(cr, pal::kCyan);
  cairo_fill(cr);
  RoundedRect(cr, 14, 4, 12, 4, 1);
  SetColour(cr, pal::kIce);
  cairo_fill(cr);
  // Hub ring with fins.
  cairo_new_path(cr);
  cairo_arc(cr, 20, 50, 16, 0, 2 * M_PI);
  cairo_arc_negative(cr, 20, 50, 11, 2 * M_PI, 0);
  SetColour(cr, Hex(0x8fa3d8));
  cairo_fill(cr);
  cairo_arc(cr, 20, 50, 16, 0, 2 * M_PI);
  SetColour(cr, Hex(0x2a3566));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_arc(cr, 20, 50, 12.5, 0, 2 * M_PI);
  SetColour(cr, pal::kCyan);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int side = -1; side <= 1; side += 2) {
    cairo_new_path(cr);
    cairo_move_to(cr, 20 + side * 15, 44);
    cairo_line_to(cr, 20 + side * 19.5, 50);
    cairo_line_to(cr, 20 + side * 19.5, 62);
    cairo_line_to(cr, 20 + side * 13, 60);
    cairo_close_path(cr);
    SetColour(cr, Hex(0x5a6890));
    cairo_fill(cr);
  }
}
