// Pictures of the ending: the staff roll strips and the credits image.
#include <cmath>
#include <string>

#include "pictures.h"

namespace ending_pictures {

// Thirteen strips of 640 x 80, shown one at a time at full size; strip 11 is never shown (the credits image
// takes its turn). The congratulations, the title, the roles in two cards, what the game is built on grouped
// by what it does, with the notices their licences ask for and where their licence texts lie, the thanks.
struct Role {
  const char* japanese;
  const char* english;
};

// Large white lettering with a soft outline in the accent colour: names and titles.
TextStyle Lettering(Font font, double size, double spacing, Rgb accent) {
  TextStyle t;
  t.font = font;
  t.size = size;
  t.fill = pal::kWhite;
  t.outline = 1.5;
  t.outlineColour = Scale(accent, 0.4);
  t.glow = 2;
  t.glowColour = Scale(accent, 0.15);
  t.spacing = spacing;
  return t;
}

// Four roles side by side, a Japanese line over an English one, and the team that filled them below.
void DrawRoleCard(cairo_t* cr, const Role (&roles)[4], double y) {
  TextStyle ja;
  ja.font = Font::kJapanese;
  ja.size = 14;
  ja.fill = Mix(pal::kCyan, Hex(0xffffff), 0.45);
  ja.maxWidth = 150;
  TextStyle en;
  en.font = Font::kLatinCondensed;
  en.size = 11;
  en.fill = pal::kCyan;
  en.spacing = 1.5;
  en.maxWidth = 150;
  for (int k = 0; k < 4; ++k) {
    const double cx = 80 + 160 * k;
    DrawText(cr, roles[k].japanese, cx, y + 11, ja);
    DrawText(cr, roles[k].english, cx, y + 28, en);
  }
  DrawText(cr, "Pellox Team", 320, y + 58, Lettering(Font::kLatin, 23, 2, pal::kCyan));
}

// A card of what the game is built on: a heading, the names, and up to three lines of notes (licences, the
// notices they ask to be shown, where the full texts lie).
struct Notice {
  const char* heading;
  const char* names;
  const char* notes[3];
};

void DrawNoticeCard(cairo_t* cr, const Notice& card, double y) {
  TextStyle heading;
  heading.font = Font::kLatinCondensed;
  heading.size = 10;
  heading.fill = pal::kCyan;
  heading.spacing = 3;
  DrawText(cr, card.heading, 320, y + 7, heading);
  TextStyle names = Lettering(Font::kLatinCondensed, 21, 1, pal::kCyan);
  names.maxWidth = 600;
  DrawText(cr, card.names, 320, y + 25, names);
  TextStyle note;
  note.font = Font::kLatinCondensed;
  note.size = 11;
  note.bold = false;
  note.fill = Mix(pal::kSteelHi, Hex(0xffffff), 0.45);
  note.maxWidth = 624;
  for (int k = 0; k < 3 && card.notes[k]; ++k) DrawText(cr, card.notes[k], 320, y + 45 + 13 * k, note);
}

std::unique_ptr<Canvas> Staff() {
  auto c = std::make_unique<Canvas>(640, 1040);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 640, 1040);
  const Role makers[4] = {{"ゲームデザイン", "GAME DESIGN"},
                          {"プログラム", "PROGRAMMING"},
                          {"グラフィック", "PICTURES"},
                          {"サウンド・音楽", "SOUND AND MUSIC"}};
  const Role players[4] = {
      {"ステージ", "STAGES"}, {"チュートリアル", "TUTORIAL"}, {"ツール", "TOOLS"}, {"テストプレイ", "TESTING"}};
  // Strips 4 to 10. Every library, font and soundfont is used as Debian 12 ships it; the copyright file of
  // its package holds the licence's full text.
  const Notice notices[7] = {
      {"WINDOW, KEYS, SOUND AND TEXT",
       "SDL2 · SDL2_mixer · SDL2_ttf · FreeType",
       {"SDL2, SDL2_mixer and SDL2_ttf under the zlib License; FreeType under the FreeType License",
        "Portions of this software are copyright © 2022 The FreeType Project (www.freetype.org). All rights reserved.",
        "Licence texts: /usr/share/doc/libsdl2-2.0-0/copyright, and the same file of libsdl2-mixer-2.0-0, "
        "libsdl2-ttf-2.0-0, libfreetype6"}},
      {"MUSIC",
       "FluidSynth · TimGM6mb soundfont",
       {"FluidSynth plays the tunes, under the GNU LGPL version 2.1 or later",
        "TimGM6mb © 2004 Tim Brechbill, 2010 David Bolton, under the GNU GPL version 2, loaded as installed",
        "Licence texts: /usr/share/doc/libfluidsynth3/copyright, /usr/share/doc/timgm6mb-soundfont/copyright"}},
      {"LOGO MOVIE",
       "FFmpeg",
       {"This software uses libraries from the FFmpeg project (ffmpeg.org) under the GNU LGPL version 2.1 or later:",
        "libavformat, libavcodec, libswscale, libswresample and libavutil, used unchanged as shared libraries",
        "Licence texts: /usr/share/doc/libavcodec59/copyright, and the same file of libavformat59, libavutil57"}},
      {"PICTURES AND FONT LOOKUP",
       "libpng · zlib · fontconfig",
       {"libpng under the libpng License · zlib under the zlib License · fontconfig under its MIT-style licence",
        "Licence texts: /usr/share/doc/libpng16-16/copyright, /usr/share/doc/zlib1g/copyright,",
        "/usr/share/doc/libfontconfig1/copyright"}},
      {"FONTS",
       "VL Gothic · IPAGothic · DejaVu Sans",
       {"VL Gothic (the game's Japanese text; IPAGothic where it is missing) under the M+ FONTS, Sazanami",
        "and BSD licences · IPAGothic under the IPA Font License v1.0 · DejaVu Sans: Bitstream Vera licence",
        "Licence texts: /usr/share/doc/fonts-vlgothic/copyright, and the same file of fonts-ipafont-gothic, "
        "fonts-dejavu-core"}},
      {"MADE WITH",
       "cairo · our own tools",
       {"Every picture is drawn by our picture generator with cairo (GNU LGPL 2.1 or MPL 1.1) and every sound",
        "and tune made by our sound generator when the game is built; our solver proves every stage clearable",
        "cairo's licence text: /usr/share/doc/libcairo2/copyright; it is not shipped with the game"}},
      {"SPECIAL THANKS",
       "Debian and everyone behind the projects above",
       {"for the libraries, fonts and soundfont this game stands on", nullptr, nullptr}},
  };

  // Strip 0: the ending follows the clear of the last stage still open.
  {
    TextStyle ja;
    ja.font = Font::kJapanese;
    ja.size = 22;
    ja.fill = pal::kGold;
    DrawText(cr, "おめでとう！ 全30ステージ クリア", 320, 22, ja);
    DrawText(cr, "ALL 30 STAGES CLEARED", 320, 56, Lettering(Font::kLatin, 24, 3, pal::kGold));
  }
  // Strip 1: the title.
  {
    TextStyle ja;
    ja.font = Font::kJapanese;
    ja.size = 18;
    ja.fill = Mix(pal::kCyan, Hex(0xffffff), 0.5);
    DrawText(cr, "スタッフ  STAFF", 320, 80 + 19, ja);
    DrawText(cr, "PELLOX", 320, 80 + 53, Lettering(Font::kLatin, 40, 8, pal::kCyan));
  }
  DrawRoleCard(cr, makers, 160);
  DrawRoleCard(cr, players, 240);
  for (int n = 0; n < 7; ++n) DrawNoticeCard(cr, notices[n], 80 * (n + 4));
  // Strip 12: the thanks.
  {
    TextStyle ja;
    ja.font = Font::kJapanese;
    ja.size = 24;
    ja.fill = pal::kGold;
    DrawText(cr, "遊んでくれて ありがとう！", 320, 12 * 80 + 24, ja);
    DrawText(cr, "THANK YOU FOR PLAYING", 320, 12 * 80 + 58, Lettering(Font::kLatin, 26, 4, pal::kCyan));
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

}  // namespace ending_pictures
