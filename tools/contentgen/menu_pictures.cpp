// Pictures of the ball menu: rings, ring and orbit balls, highlight card, noise, chevrons, column pattern, panels.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "pictures.h"

namespace menu_pictures {

// Rings about the orbit centre, shown 1280 x 1280 and added to the screen; the ring balls run on radii 120, 320, 520.
std::unique_ptr<Canvas> MenuRI() {
  auto c = std::make_unique<Canvas>(1280, 1280);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 1280, 1280);
  cairo_translate(cr, 640, 640);
  const double radii[3] = {120, 320, 520};
  const Rgb colours[3] = {pal::kCyan, pal::kMagenta, pal::kGold};
  for (int r = 0; r < 3; ++r) {
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, radii[r], 0, 2 * M_PI);
    GlowStroke(cr, Scale(colours[r], 0.8), 2.5, 3);
    // Ticks: finer on the larger rings.
    const int ticks = 24 + r * 24;
    for (int k = 0; k < ticks; ++k) {
      const double a = 2 * M_PI * k / ticks, len = k % 4 == 0 ? 14 : 7;
      cairo_move_to(cr, (radii[r] + 6) * std::cos(a), (radii[r] + 6) * std::sin(a));
      cairo_line_to(cr, (radii[r] + 6 + len) * std::cos(a), (radii[r] + 6 + len) * std::sin(a));
    }
    SetColour(cr, Scale(colours[r], 0.55));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  }
  // Faint guide circles between the rings.
  for (double r : {220.0, 420.0, 600.0}) {
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    SetColour(cr, Hex(0x1a2a5a));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  for (int k = 0; k < 12; ++k) {
    const double a = k * M_PI / 6;
    cairo_move_to(cr, 130 * std::cos(a), 130 * std::sin(a));
    cairo_line_to(cr, 310 * std::cos(a), 310 * std::sin(a));
  }
  SetColour(cr, Hex(0x14204a));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  RadialDisc(cr, 0, 0, 60, {{0, Hex(0x3a5aa0)}, {1, {0, 0, 0}}});
  return c;
}

// Ring balls: glowing square gems, 100 x 100 each; column r + 1 is ring r.
std::unique_ptr<Canvas> MenuSQ() {
  auto c = std::make_unique<Canvas>(400, 100);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 400, 100);
  const Rgb colours[4] = {pal::kIce, pal::kCyan, pal::kMagenta, pal::kGold};
  for (int k = 0; k < 4; ++k) {
    const double cx = k * 100 + 50, cy = 50;
    const Rgb col = colours[k];
    RadialDisc(cr, cx, cy, 49,
               {{0, Scale(col, 0.7)}, {0.35, Scale(col, 0.3)}, {0.7, Scale(col, 0.08)}, {1, {0, 0, 0}}});
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, M_PI / 4);
    RoundedRect(cr, -15, -15, 30, 30, 4);
    cairo_pattern_t* p = cairo_pattern_create_linear(-15, -15, 15, 15);
    const Rgb hi = Mix(col, Hex(0xffffff), 0.75);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, col.r, col.g, col.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    RoundedRect(cr, -8, -8, 16, 16, 2);
    SetColour(cr, Hex(0xffffff));
    cairo_fill(cr);
    cairo_restore(cr);
  }
  return c;
}

// Orbit balls: small glowing dots, 20 x 20 each.
std::unique_ptr<Canvas> MenuBA() {
  auto c = std::make_unique<Canvas>(80, 20);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 80, 20);
  const Rgb colours[4] = {pal::kIce, pal::kCyan, pal::kMagenta, pal::kGold};
  for (int k = 0; k < 4; ++k) {
    RadialDisc(cr, k * 20 + 10, 10, 9.5,
               {{0, Hex(0xffffff)}, {0.25, colours[k]}, {0.6, Scale(colours[k], 0.3)}, {1, {0, 0, 0}}});
  }
  return c;
}

// The card behind the highlight and the option cards, drawn translucent; outside it the key. It fills the
// middle three quarters only: drawn as option cards, the second card then ends above the first one's bottom
// edge instead of covering its corner, and the menu's spinning frames stay outside it.
std::unique_ptr<Canvas> MenuKA() {
  auto c = std::make_unique<Canvas>(200, 200);
  cairo_t* cr = c->cr();
  cairo_translate(cr, 100, 100);
  cairo_scale(cr, 0.74, 0.74);
  cairo_translate(cr, -100, -100);
  RoundedRect(cr, 4, 4, 192, 192, 22);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 200, 200);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.16, 0.24, 0.52);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.05, 0.07, 0.20);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColour(cr, pal::kCyan);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
  // The inner frame line breaks off where a caption's text meets the card's sides.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, 200, 200);
  cairo_rectangle(cr, 0, 70, 40, 60);
  cairo_rectangle(cr, 160, 70, 40, 60);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  RoundedRect(cr, 12, 12, 176, 176, 14);
  SetColour(cr, Scale(pal::kCyan, 0.5));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_save(cr);
  RoundedRect(cr, 16, 16, 168, 168, 12);
  cairo_clip(cr);
  cairo_set_source_rgba(cr, 0.5, 0.7, 1.0, 0.12);
  cairo_set_line_width(cr, 6);
  for (int k = -200; k < 200; k += 24) {
    cairo_move_to(cr, k, 200);
    cairo_line_to(cr, k + 200, 0);
  }
  cairo_stroke(cr);
  cairo_restore(cr);
  for (int k = 0; k < 4; ++k) {
    const double x = k & 1 ? 184 : 16, y = k & 2 ? 184 : 16;
    cairo_arc(cr, x, y, 4, 0, 2 * M_PI);
    SetColour(cr, pal::kIce);
    cairo_fill(cr);
  }
  return c;
}

// Four noise rows of 100 lines; only the left twentieth is sampled and stretched across a panel.
std::unique_ptr<Canvas> Noiz() {
  auto c = std::make_unique<Canvas>(200, 400);
  cairo_surface_t* surface = c->surface();
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Rng rng(1234);
  for (int y = 0; y < 400; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    const bool gap = y % 3 == 2;  // scan-line gaps
    const bool streak = rng.Below(14) == 0;
    for (int x = 0; x < 200; ++x) {
      const double v = gap ? 0 : streak ? 0.35 + 0.4 * rng.Uniform() : 0.05 + 0.16 * rng.Uniform();
      auto channel = [](double k) { return static_cast<uint32_t>(std::min(255.0, k * 255)); };
      row[x] = 0xFF000000u | channel(v * 0.45) << 16 | channel(v * 0.8) << 8 | channel(v * 1.25);
    }
  }
  cairo_surface_mark_dirty(surface);
  return c;
}

// A chevron whose tip lies at (tipX, tipY), pointing along (dx, dy): depth back from the tip, arms reaching
// half each side, a core line of the given width and a halo beyond it.
void DrawArrowHead(cairo_t* cr, double tipX, double tipY, double dx, double dy, double depth, double half, double width,
                   double halo) {
  const double px = -dy, py = dx, backX = tipX - dx * depth, backY = tipY - dy * depth;
  cairo_new_path(cr);
  cairo_move_to(cr, backX + px * half, backY + py * half);
  cairo_line_to(cr, tipX, tipY);
  cairo_line_to(cr, backX - px * half, backY - py * half);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  GlowStroke(cr, pal::kCyan, width, halo);
}

// Chevrons pointing left, right, up and down, 70 x 70 each.
std::unique_ptr<Canvas> MenuYA() {
  auto c = std::make_unique<Canvas>(280, 70);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 280, 70);
  // Left and right, shown 50 x 50 in three layers 15 pixels apart beside an option card: each keeps to the
  // 21 columns of its cell nearest the card (15 pixels shown), so the three stand close as one arrow and
  // the outermost right one of the lower card, centred at x 650, still ends at the screen's edge.
  const double width = 4.5, halo = 2, depth = 12.5, reach = width / 2 + halo;
  DrawArrowHead(cr, 70 - reach - depth, 35, -1, 0, depth, 19, width, halo);
  DrawArrowHead(cr, 70 + reach + depth, 35, 1, 0, depth, 19, width, halo);
  // Up and down, shown 70 x 70 above and below stage select's carousel: each a little towards the carousel,
  // so the lowest one stays clear of the stage number under it.
  DrawArrowHead(cr, 175, 37, 0, -1, 16, 18, 6, 3);
  DrawArrowHead(cr, 245, 33, 0, 1, 16, 18, 6, 3);
  return c;
}

// A glowing column pattern that repeats vertically every 480 rows; shapes fade towards the sides.
std::unique_ptr<Canvas> BackMO() {
  auto c = std::make_unique<Canvas>(320, 480);
  cairo_t* cr = c->cr();
  for (int shift = -1; shift <= 1; ++shift) {
    for (int k = 0; k < 8; ++k) {
      const double y = k * 60 + 30 + shift * 480;
      for (int col = 0; col < 5; ++col) {
        const double x = 32 + col * 64;
        const double fade = 1.0 - std::abs(col - 2) * 0.3;
        const double yy = y + (col % 2) * 30;
        cairo_new_path(cr);
        cairo_move_to(cr, x - 18, yy - 8);
        cairo_line_to(cr, x, yy + 8);
        cairo_line_to(cr, x + 18, yy - 8);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        SetColour(cr, Scale(pal::kCyan, 0.9 * fade));
        cairo_stroke(cr);
        cairo_arc(cr, x, yy + 22, 3, 0, 2 * M_PI);
        SetColour(cr, Scale(pal::kIce, fade));
        cairo_fill(cr);
      }
    }
  }
  for (int col = 0; col < 4; ++col) {
    const double x = 64 + col * 64;
    cairo_rectangle(cr, x - 1, 0, 2, 480);
    SetColour(cr, Scale(pal::kCyan, 0.35 * (1.0 - std::abs(col - 1.5) * 0.3)));
    cairo_fill(cr);
  }
  return c;
}

// The frame spun around the highlight, 286 x 286, drawn twice turning in opposite senses. It is round and
// keeps to a band between 0.74 and 0.95 of its half size: turned any way it stays off the caption inside it
// and off the choice panels below and above it.
std::unique_ptr<Canvas> SelectME2() {
  auto c = std::make_unique<Canvas>(286, 286);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 286, 286);
  const double cx = 143, cy = 143;
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, 132, 0, 2 * M_PI);
  GlowStroke(cr, Scale(pal::kCyan, 0.6), 1.5, 1.5);
  // Four bright brackets on the outer ring show the turn.
  for (int k = 0; k < 4; ++k) {
    const double mid = k * M_PI / 2 + M_PI / 4;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 128, mid - 0.28, mid + 0.28);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    GlowStroke(cr, pal::kIce, 4, 1.5);
  }
  // A ring of ticks and a dashed inner ring.
  SetColour(cr, Scale(pal::kCyan, 0.7));
  cairo_set_line_width(cr, 2);
  for (int k = 0; k < 24; ++k) {
    const double a = k * M_PI / 12, r0 = k % 2 ? 118 : 113;
    cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
    cairo_line_to(cr, cx + 123 * std::cos(a), cy + 123 * std::sin(a));
  }
  cairo_stroke(cr);
  const double dash[2] = {14, 9};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_arc(cr, cx, cy, 108, 0, 2 * M_PI);
  SetColour(cr, Scale(pal::kCyan, 0.45));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  return c;
}

struct PanelText {
  const char* big;
  const char* small;
};

// Choice texts of the right panel (a Japanese line over an English one), 4 rows of 395 x 102.
std::unique_ptr<Canvas> NoizMO() {
  auto c = std::make_unique<Canvas>(395, 408);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 395, 408);
  const PanelText rows[4] = {
      {"30のステージから えらんで遊ぶ", "Pick one of thirty stages and play"},
      {"ルールと操作を 実演で見る", "Watch the rules and controls in action"},
      {"ゲームの設定を 変更する", "Change how the game plays"},
      {"ゲームを終了する", "Close the game"},
  };
  for (int r = 0; r < 4; ++r) {
    const double y = r * 102;
    TextStyle j;
    j.font = Font::kJapanese;
    j.size = 22;
    j.fill = pal::kWhite;
    j.outline = 1.2;
    j.outlineColour = Scale(pal::kCyan, 0.4);
    j.maxWidth = 350;
    DrawText(cr, rows[r].big, 197.5, y + 42, j);
    TextStyle e;
    e.font = Font::kLatinCondensed;
    e.size = 13;
    e.bold = false;
    e.fill = pal::kCyan;
    e.maxWidth = 350;
    DrawText(cr, rows[r].small, 197.5, y + 72, e);
  }
  return c;
}

// Choice titles of the left panel, in the upper 60 % of each row, where its frame lies.
std::unique_ptr<Canvas> NoizMO2() {
  auto c = std::make_unique<Canvas>(395, 408);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 395, 408);
  const PanelText rows[4] = {{"STAGE SELECT", "01"}, {"HOW TO PLAY", "02"}, {"OPTIONS", "03"}, {"EXIT", "04"}};
  for (int r = 0; r < 4; ++r) {
    const double y = r * 102;
    TextStyle n;
    n.font = Font::kLatinCondensed;
    n.size = 15;
    n.fill = pal::kMagenta;
    DrawText(cr, rows[r].small, 48, y + 31, n);
    TextStyle t;
    t.font = Font::kLatin;
    t.size = 28;
    t.fill = pal::kWhite;
    t.outline = 1.5;
    t.outlineColour = Scale(pal::kMagenta, 0.4);
    t.spacing = 3;
    t.maxWidth = 290;
    DrawText(cr, rows[r].big, 215, y + 31, t);
  }
  return c;
}

}  // namespace menu_pictures
