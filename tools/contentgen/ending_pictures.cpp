// Pictures of the ending: the staff roll strips and the credits image.
#include <cmath>
#include <string>

#include "pictures.h"

namespace {

// Thirteen strips of 640 x 80, shown one at a time at full size; strip 11 is never shown (the credits image
// takes its turn). The roles first, two to a strip, then what the game runs on, with the notices their
// licences ask for, then the thanks.
struct StaffLine {
  const char* heading;  // small, above
  const char* main;     // large
  const char* note;     // small, below; may be empty
};
struct RoleCredit {
  const char* japanese;
  const char* english;
};

void DrawRole(cairo_t* cr, const RoleCredit& role, double cx, double y) {
  TextStyle ja;
  ja.font = Font::kJapanese;
  ja.size = 15;
  ja.fill = Mix(pal::kCyan, Hex(0xffffff), 0.45);
  ja.maxWidth = 290;
  DrawText(cr, role.japanese, cx, y + 14, ja);
  TextStyle en;
  en.font = Font::kLatinCondensed;
  en.size = 12;
  en.fill = pal::kCyan;
  en.spacing = 2;
  en.maxWidth = 290;
  DrawText(cr, role.english, cx, y + 32, en);
  TextStyle team;
  team.font = Font::kLatin;
  team.size = 21;
  team.fill = pal::kWhite;
  team.outline = 1.5;
  team.outlineColour = Scale(pal::kCyan, 0.4);
  team.glow = 2;
  team.glowColour = Scale(pal::kCyan, 0.15);
  team.spacing = 1;
  DrawText(cr, "Pellox Team", cx, y + 58, team);
}

std::unique_ptr<Canvas> Staff() {
  auto c = std::make_unique<Canvas>(640, 1040);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 640, 1040);
  const RoleCredit roles[3][2] = {
      {{"ゲームデザイン", "GAME DESIGN"}, {"プログラム", "PROGRAMMING"}},
      {{"グラフィック", "PICTURES"}, {"音楽・効果音", "MUSIC AND SOUND"}},
      {{"ステージ", "STAGES"}, {"チュートリアル", "TUTORIAL"}},
  };
  const StaffLine libraries[7] = {
      {"LIBRARIES", "SDL2 · SDL2_mixer · SDL2_ttf",
       "Simple DirectMedia Layer and its mixer and font libraries, under the zlib License"},
      {"FONT RENDERING", "FreeType",
       "Portions of this software are copyright © 2022 The FreeType Project (www.freetype.org). All rights reserved."},
      {"MOVIE DECODING", "FFmpeg",
       "This software uses libraries from the FFmpeg project (ffmpeg.org) under the GNU LGPL version 2.1 or later"},
      {"MUSIC SYNTHESIS", "FluidSynth · TimGM6mb soundfont",
       "FluidSynth under the GNU LGPL version 2.1 (fluidsynth.org) · TimGM6mb under the GNU GPL version 2"},
      {"PICTURES AND FONTS", "libpng · zlib · fontconfig",
       "libpng License · zlib License · fontconfig under its MIT-style licence"},
      {"JAPANESE FONTS", "VL Gothic · IPAGothic",
       "VL Gothic under the VL Gothic and M+ FONTS licences · IPAGothic under the IPA Font License v1.0"},
      {"LICENCES", "Used unchanged, as Debian ships them",
       "Full licence texts and sources: /usr/share/doc/<package>/copyright and the Debian archive"},
  };
  TextStyle heading;
  heading.font = Font::kLatinCondensed;
  heading.size = 12;
  heading.fill = pal::kCyan;
  heading.spacing = 3;
  TextStyle main;
  main.font = Font::kLatinCondensed;
  main.size = 24;
  main.fill = pal::kWhite;
  main.outline = 1.5;
  main.outlineColour = Scale(pal::kCyan, 0.4);
  main.glow = 2;
  main.glowColour = Scale(pal::kCyan, 0.15);
  main.spacing = 1;
  main.maxWidth = 600;
  TextStyle note;
  note.font = Font::kLatinCondensed;
  note.size = 12;
  note.bold = false;
  note.fill = Mix(pal::kSteelHi, Hex(0xffffff), 0.4);
  note.maxWidth = 620;

  // Strip 0: the title.
  {
    TextStyle ja;
    ja.font = Font::kJapanese;
    ja.size = 18;
    ja.fill = Mix(pal::kCyan, Hex(0xffffff), 0.5);
    DrawText(cr, "スタッフ  STAFF", 320, 19, ja);
    TextStyle title = main;
    title.font = Font::kLatin;
    title.size = 40;
    title.spacing = 8;
    DrawText(cr, "PELLOX", 320, 53, title);
  }
  for (int n = 0; n < 3; ++n) {
    DrawRole(cr, roles[n][0], 170, 80 * (n + 1));
    DrawRole(cr, roles[n][1], 470, 80 * (n + 1));
  }
  for (int n = 0; n < 7; ++n) {
    const double y = 80 * (n + 4);
    DrawText(cr, libraries[n].heading, 320, y + 13, heading);
    DrawText(cr, libraries[n].main, 320, y + 38, main);
    DrawText(cr, libraries[n].note, 320, y + 64, note);
  }
  // Strip 12: the thanks.
  {
    TextStyle ja;
    ja.font = Font::kJapanese;
    ja.size = 24;
    ja.fill = pal::kGold;
    DrawText(cr, "遊んでくれて ありがとう！", 320, 12 * 80 + 24, ja);
    TextStyle thanks = main;
    thanks.font = Font::kLatin;
    thanks.size = 26;
    thanks.spacing = 4;
    DrawText(cr, "THANK YOU FOR PLAYING", 320, 12 * 80 + 58, thanks);
  }
  return c;
}

// The credits image, 480 x 360, added over the ending's blue backdrop: a moonlit wood by a still mire,
// with the game's balls drifting like fireflies.
std::unique_ptr<Canvas> Mirelwood() {
  auto c = std::make_unique<Canvas>(480, 360);
  cairo_t* cr = c->cr();
  cairo_rectangle(cr, 0, 0, 480, 360);
  FillVertical(cr, 0, 250, {0.02, 0.03, 0.10}, {0.16, 0.10, 0.30});
  cairo_new_path(cr);
  RadialDisc(cr, 340, 90, 70, {{0, Hex(0x3a3a6a)}, {1, Hex(0x0c0c26)}});
  cairo_arc(cr, 340, 90, 34, 0, 2 * M_PI);
  SetColour(cr, Hex(0xe8ecff));
  cairo_fill(cr);
  cairo_arc(cr, 328, 82, 30, 0, 2 * M_PI);
  SetColour(cr, Hex(0xc8d0f0), 0.35);
  cairo_fill(cr);
  Rng rng(99);
  for (int i = 0; i < 40; ++i) {
    cairo_arc(cr, rng.Uniform() * 480, rng.Uniform() * 160, 0.8 + rng.Uniform(), 0, 2 * M_PI);
    SetColour(cr, pal::kIce, 0.4 + 0.6 * rng.Uniform());
    cairo_fill(cr);
  }
  // Water with the moon's reflection.
  cairo_rectangle(cr, 0, 250, 480, 110);
  FillVertical(cr, 250, 360, {0.10, 0.08, 0.24}, {0.01, 0.01, 0.05});
  cairo_new_path(cr);
  for (int k = 0; k < 9; ++k) {
    const double y = 262 + k * 10, w = 50 - k * 4;
    cairo_rectangle(cr, 340 - w / 2 + (k % 2) * 6, y, w, 2);
    SetColour(cr, Hex(0xc8d0f0), 0.5 - k * 0.04);
    cairo_fill(cr);
  }
  // Tree silhouettes on both banks.
  auto tree = [&](double x, double base, double h, double w) {
    cairo_new_path(cr);
    cairo_move_to(cr, x, base - h);
    for (int tier = 0; tier < 4; ++tier) {
      const double ty = base - h + h * (tier + 1) / 4.5, tw = w * (tier + 1) / 4;
      cairo_line_to(cr, x + tw, ty);
      cairo_line_to(cr, x + tw * 0.45, ty);
    }
    cairo_line_to(cr, x + 4, base);
    cairo_line_to(cr, x - 4, base);
    for (int tier = 3; tier >= 0; --tier) {
      const double ty = base - h + h * (tier + 1) / 4.5, tw = w * (tier + 1) / 4;
      cairo_line_to(cr, x - tw * 0.45, ty);
      cairo_line_to(cr, x - tw, ty);
    }
    cairo_close_path(cr);
    SetColour(cr, Hex(0x05060f));
    cairo_fill(cr);
  };
  const double trees[][3] = {{20, 200, 50},  {60, 160, 44},  {100, 190, 54}, {150, 120, 36}, {200, 90, 30},
                             {420, 150, 44}, {460, 210, 54}, {385, 110, 34}, {255, 70, 24}};
  for (const auto& t : trees) tree(t[0], 254, t[1], t[2]);
  cairo_rectangle(cr, 0, 248, 480, 8);
  SetColour(cr, Hex(0x05060f));
  cairo_fill(cr);
  // Fireflies in the balls' colours, with a faint ricochet path between two of them.
  cairo_move_to(cr, 110, 230);
  cairo_line_to(cr, 230, 120);
  cairo_line_to(cr, 300, 210);
  const double dash[2] = {2, 7};
  cairo_set_dash(cr, dash, 2, 0);
  SetColour(cr, pal::kCyan, 0.7);
  cairo_set_line_width(cr, 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  const double flies[][4] = {{110, 230, 9, 0}, {230, 120, 7, 1}, {300, 210, 8, 2}, {180, 200, 5, 3},
                             {270, 160, 4, 1}, {400, 230, 6, 3}, {60, 120, 5, 2},  {440, 100, 4, 0}};
  for (const auto& f : flies) {
    const Rgb col = pal::Ball(static_cast<int>(f[3]));
    // Over the opaque scene, so the glow may fade out through alpha.
    cairo_pattern_t* glow = cairo_pattern_create_radial(f[0], f[1], 0, f[0], f[1], f[2] * 2.4);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0.3, col.r, col.g, col.b, 1);
    cairo_pattern_add_color_stop_rgba(glow, 1, col.r, col.g, col.b, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, f[0], f[1], f[2] * 2.4, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
  }
  return c;
}

}  // namespace

void AddEndingPictures(std::vector<PictureDef>& out) {
  out.push_back({"img/staff.png", Staff});
  out.push_back({"img/mirelwood.png", Mirelwood});
}
