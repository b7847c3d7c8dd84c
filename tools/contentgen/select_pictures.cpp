// Pictures of the stage-select scene: cursor ring, bands, the three carousel rows, the number panel, the mark.
#include <cmath>
#include <cstdio>
#include <string>

#include "pictures.h"

namespace select_pictures {

const Rgb kRowColours[3] = {pal::kCyan, pal::kGold, pal::kMagenta};

// The cursor: a square ring with inward marks, shown 150 x 150 and spun both ways.
std::unique_ptr<Canvas> SelectME() {
  auto c = std::make_unique<Canvas>(150, 150);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 150, 150);
  cairo_rectangle(cr, 32, 32, 86, 86);
  GlowStroke(cr, pal::kIce, 3, 2.5);
  for (int k = 0; k < 4; ++k) {
    cairo_save(cr);
    cairo_translate(cr, 75, 75);
    cairo_rotate(cr, k * M_PI / 2);
    cairo_new_path(cr);
    cairo_move_to(cr, -9, -68);
    cairo_line_to(cr, 9, -68);
    cairo_line_to(cr, 0, -53);
    cairo_close_path(cr);
    SetColour(cr, pal::kCyan);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return c;
}

// Bands of chevrons that repeat every 40 pixels, so the picture tiles horizontally.
std::unique_ptr<Canvas> BackMO2() {
  auto c = std::make_unique<Canvas>(640, 20);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 640, 20);
  cairo_rectangle(cr, 0, 9, 640, 2);
  SetColour(cr, Scale(pal::kCyan, 0.35));
  cairo_fill(cr);
  for (int x = 0; x < 640; x += 40) {
    cairo_new_path(cr);
    cairo_move_to(cr, x + 14, 4);
    cairo_line_to(cr, x + 24, 10);
    cairo_line_to(cr, x + 14, 16);
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColour(cr, pal::kCyan);
    cairo_stroke(cr);
    cairo_arc(cr, x + 34, 10, 1.8, 0, 2 * M_PI);
    SetColour(cr, pal::kIce);
    cairo_fill(cr);
  }
  return c;
}

// Three rows of ten stage cells. Stage 10r+c+1 lies at u = 0.5 + 0.1c (wrapping), 30 pixels below the row's
// middle for odd stages and above it for even ones, so the cursor at the screen centre rests on it.
std::unique_ptr<Canvas> Select() {
  auto c = std::make_unique<Canvas>(640, 600);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 640, 600);
  for (int r = 0; r < 3; ++r) {
    const double y0 = r * 200;
    const Rgb col = kRowColours[r];
    cairo_save(cr);
    cairo_rectangle(cr, 0, y0, 640, 200);
    cairo_clip(cr);
    for (double railY : {y0 + 14, y0 + 186}) {
      cairo_rectangle(cr, 0, railY - 1.5, 640, 3);
      SetColour(cr, Scale(col, 0.35));
      cairo_fill(cr);
    }
    auto cellX = [](int col) { return std::fmod(320.0 + 64.0 * col, 640.0); };
    auto cellY = [&](int stage) { return y0 + 100 + (stage % 2 ? 30 : -30); };
    // Zigzag links, wrapping from stage 10 back to the first of the row.
    for (int k = 0; k < 10; ++k) {
      const int stage = 10 * r + k + 1;
      const double x = cellX(k), y = cellY(stage), nextY = cellY(stage + 1);
      for (int shift = -1; shift <= 1; ++shift) {
        cairo_move_to(cr, x + shift * 640, y);
        cairo_line_to(cr, x + 64 + shift * 640, nextY);
      }
    }
    SetColour(cr, Scale(col, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int k = 0; k < 10; ++k) {
      const int stage = 10 * r + k + 1;
      const double x = cellX(k), y = cellY(stage);
      char number[4];
      std::snprintf(number, sizeof number, "%02d", stage);
      for (int shift = -1; shift <= 1; ++shift) {
        const double cx = x + shift * 640;
        RadialDisc(cr, cx, y, 27, {{0, Scale(col, 0.45)}, {0.8, Scale(col, 0.12)}, {1, Scale(col, 0.05)}});
        cairo_new_path(cr);
        cairo_arc(cr, cx, y, 25, 0, 2 * M_PI);
        GlowStroke(cr, col, 2.5, 2);
        TextStyle t;
        t.font = Font::kLatin;
        t.size = 21;
        t.fill = pal::kWhite;
        t.outline = 1;
        t.outlineColour = Scale(col, 0.5);
        DrawText(cr, number, cx, y, t);
      }
    }
    cairo_restore(cr);
  }
  return c;
}

// Number panel: four animation rows; in each, a bar (0..0.1), the cleared and stage labels (0.1..0.5) and the
// digits 0..9 (0.5..1). The rows differ in the strength of their glow, which pulses as they cycle.
std::unique_ptr<Canvas> StagePanel() {
  auto c = std::make_unique<Canvas>(500, 800);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 500, 800);
  const double pulse[4] = {0.0, 0.5, 1.0, 0.5};
  for (int f = 0; f < 4; ++f) {
    const double y0 = f * 200, k = pulse[f];
    // Bar, shown 400 x 15: bright towards its right end.
    cairo_save(cr);
    MapCell(cr, 0, y0, 500, 20, 400, 15);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 400, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0, 0, 0);
    const Rgb mid = Scale(pal::kCyan, 0.6 + 0.2 * k);
    cairo_pattern_add_color_stop_rgb(p, 0.7, mid.r, mid.g, mid.b);
    cairo_pattern_add_color_stop_rgb(p, 1, pal::kIce.r, pal::kIce.g, pal::kIce.b);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 5.5, 392, 4);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RadialDisc(cr, 392, 7.5, 6.5, {{0, Hex(0xffffff)}, {0.5, pal::kCyan}, {1, {0, 0, 0}}});
    cairo_restore(cr);
    // Labels, each shown 200 x 70.
    const struct {
      const char* big;
      const char* small;
      Rgb colour;
    } labels[2] = {{"CLEAR", "クリアずみ", pal::kGold}, {"STAGE", "ステージ", pal::kCyan}};
    for (int side = 0; side < 2; ++side) {
      cairo_save(cr);
      MapCell(cr, side * 250, y0 + 20, 250, 80, 200, 70);
      TextStyle big;
      big.font = Font::kLatin;
      big.size = 36;
      big.fill = Mix(labels[side].colour, Hex(0xffffff), 0.35);
      big.outline = 1.5;
      big.outlineColour = Scale(labels[side].colour, 0.5);
      big.glow = 2 + 2 * k;
      big.glowColour = Scale(labels[side].colour, 0.12 + 0.12 * k);
      big.spacing = 3;
      DrawText(cr, labels[side].big, 100, 28, big);
      TextStyle small;
      small.font = Font::kJapanese;
      small.size = 14;
      small.fill = labels[side].colour;
      DrawText(cr, labels[side].small, 100, 58, small);
      cairo_restore(cr);
    }
    // Digits, 50 x 100 each, in the lower half of their cells: the cells reach up under the lowest of the
    // down chevrons, which end 35 pixels above the cells' middle.
    for (int d = 0; d < 10; ++d) {
      TextStyle t;
      t.font = Font::kLatin;
      t.size = 64;
      t.fill = pal::kWhite;
      t.outline = 2;
      t.outlineColour = Scale(pal::kCyan, 0.55);
      t.glow = 2 + 2 * k;
      t.glowColour = Scale(pal::kCyan, 0.12 + 0.12 * k);
      t.maxWidth = 38;
      DrawText(cr, std::to_string(d), d * 50 + 25, y0 + 167.5, t);
    }
  }
  return c;
}

// A cleared mark; the scene loads it but does not draw it.
std::unique_ptr<Canvas> ClearMark() {
  auto c = std::make_unique<Canvas>(128, 64);
  cairo_t* cr = c->cr();
  RoundedRect(cr, 4, 8, 120, 48, 10);
  SetColour(cr, Hex(0x3a2404));
  cairo_fill_preserve(cr);
  SetColour(cr, pal::kGold);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  TextStyle t;
  t.font = Font::kLatin;
  t.size = 26;
  t.fill = pal::kGold;
  t.spacing = 2;
  DrawText(cr, "CLEAR", 64, 32, t);
  return c;
}

}  // namespace select_pictures
