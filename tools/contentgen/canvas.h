// Drawing helpers of the picture generator: cairo canvases snapped to the game's one-bit alpha, text, glows.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/cairo_shapes.h"

struct Rgb {
  double r = 0, g = 0, b = 0;
};
constexpr Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double k);

// The game's palette: one set of hues for every picture.
namespace pal {
constexpr Rgb kNight = Hex(0x070b1c);    // deepest background
constexpr Rgb kNavy = Hex(0x111a3a);     // panels
constexpr Rgb kSteel = Hex(0x3b4c7e);    // frames
constexpr Rgb kSteelHi = Hex(0x8fa3d8);  // frame highlights
constexpr Rgb kCyan = Hex(0x5fe3ff);     // light, rings, cursor
constexpr Rgb kIce = Hex(0xd8f6ff);      // brightest light
constexpr Rgb kMagenta = Hex(0xff4fa3);  // targets, accents
constexpr Rgb kGold = Hex(0xffd25a);     // clear, highlights
constexpr Rgb kWhite = Hex(0xf4f7ff);    // text
constexpr Rgb kBallUniversal = Hex(0xe9e4ff);
constexpr Rgb kBallRed = Hex(0xff5a5a);
constexpr Rgb kBallYellow = Hex(0xffc940);
constexpr Rgb kBallBlue = Hex(0x46a6ff);
Rgb Ball(int type);  // 0 universal, 1 red, 2 yellow, 3 blue
}  // namespace pal

// A picture being drawn: an ARGB32 cairo surface that starts fully transparent.
class Canvas {
 public:
  Canvas(int width, int height);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Every pixel becomes either opaque (alpha >= 128, colour un-premultiplied) or the opaque green key.
  // An opaque pixel that would equal the key is nudged off it. Pass keyWhite for the logo bitmap.
  void SnapToKey(bool keyWhite = false);
  // Rows top to bottom, 0xAARRGGBB, after SnapToKey.
  std::vector<uint32_t> Pixels() const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, int width, int height);
bool WriteBmp24(const std::string& path, const std::vector<uint32_t>& argb, int width, int height);

// Fonts: kJapanese is the family fontconfig picks for the game font with lang=ja.
enum class Font { kLatin, kLatinCondensed, kJapanese };
void InitFonts();
const std::string& JapaneseFamily();
void SelectFont(cairo_t* cr, Font font, double size, bool bold = true);

struct TextStyle {
  Font font = Font::kLatin;
  double size = 20;
  bool bold = true;
  Rgb fill = pal::kWhite;
  double outline = 0;  // stroke width drawn under the fill
  Rgb outlineColour = pal::kNight;
  double glow = 0;  // extra halo width, drawn dark under the outline
  Rgb glowColour = pal::kNavy;
  double maxWidth = 0;    // shrink horizontally to fit, 0 = no limit
  double spacing = 0;     // extra advance between characters
  bool gradient = false;  // fill runs from fill at the top of the ink to fillBottom at its bottom
  Rgb fillBottom = pal::kWhite;
  double bolden = 0;  // stroke width in the fill colour over the fill: thicker strokes for a regular face
};
// Draws text with its ink box centred on (cx, cy).
void DrawText(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style);
// Draws text starting at x with its baseline at y.
void DrawTextLeft(cairo_t* cr, const std::string& utf8, double x, double baseline, const TextStyle& style);
double TextWidth(cairo_t* cr, const std::string& utf8, const TextStyle& style);
// While set, every text DrawText and DrawTextLeft draw is added to the list: what a player reads, for review.
void ListDrawnTexts(std::vector<std::string>* list);

// Shapes.
void SetColour(cairo_t* cr, Rgb c, double a = 1.0);
// A disc whose colour runs from centre to edge through the given stops (t 0..1 along the radius).
void RadialDisc(cairo_t* cr, double cx, double cy, double radius, const std::vector<std::pair<double, Rgb>>& stops);
// Fills the current path with a gradient from top at y0 to bottom at y1, keeping the path.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom);
// A glossy ball: shaded sphere with a highlight.
void DrawBall(cairo_t* cr, double cx, double cy, double radius, Rgb colour);

// Deterministic pseudo-random numbers for noise and scatter.
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 1) {}
  uint32_t Next();
  double Uniform() { return (Next() >> 8) / 16777216.0; }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t state_;
};
