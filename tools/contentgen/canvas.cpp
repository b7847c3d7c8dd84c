// Canvas, snapping, file writers, fonts and shape helpers of the picture generator.
#include "canvas.h"

#include <fontconfig/fontconfig.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Rgb pal::Ball(int type) {
  switch (type) {
    case 1:
      return kBallRed;
    case 2:
      return kBallYellow;
    case 3:
      return kBallBlue;
    // Every other number, 0 included, gets the universal ball's colour.
    default:
      return kBallUniversal;
  }
}

namespace {

// Grey anti-aliasing and no hinting: text comes out the same whatever the machine's font settings.
void SetTextRendering(cairo_t* cr) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

}  // namespace

// Members are initialised in the order the class declares them, so surface_ must be declared
// before cr_. A new surface is fully transparent; what is never painted becomes the key colour in
// SnapToKey.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
  SetTextRendering(cr_);
}

Canvas::~Canvas() {
  // The context holds its own reference to the surface, so the pixels are freed only when both are
  // given up.
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Leaves only opaque pixels and one key colour that stands for transparent. Run it once, after all
// drawing: a second run would take the key pixels for drawn ones and shift them off the key.
void Canvas::SnapToKey(bool keyWhite) {
  // Cairo must finish pending drawing before the pixels are touched directly, and be told
  // afterwards that they changed (mark_dirty below).
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  const uint32_t key = keyWhite ? 0xFFFFFFFFu : 0xFF00FF00u;
  for (int y = 0; y < height_; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      // Alpha 127 becomes key and 128 stays as an opaque pixel. The cut also keeps a zero alpha
      // away from the division below.
      if (a < 128) {
        row[x] = key;
        continue;
      }
      // Cairo stores channels multiplied by alpha; this divides it out, rounding to nearest.
      // Channel 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
      auto unpremultiply = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
      uint32_t out = 0xFF000000u | unpremultiply((p >> 16) & 0xFF) << 16 | unpremultiply((p >> 8) & 0xFF) << 8 |
                     unpremultiply(p & 0xFF);
      // A drawn colour equal to the key would turn transparent, so it moves one step away: white
      // to 0xFEFEFE, green to 0x00FE00.
      if (out == key) out = keyWhite ? 0xFFFEFEFEu : 0xFF00FE00u;
      row[x] = out;
    }
  }
  cairo_surface_mark_dirty(surface_);
}

// Copies the rows without the stride's padding, top row first. Colours stay multiplied by alpha
// unless SnapToKey has made the pixels opaque.
std::vector<uint32_t> Canvas::Pixels() const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    std::copy(row, row + width_, out.begin() + static_cast<size_t>(y) * width_);
  }
  return out;
}

// argb must hold width * height pixels, packed row by row. Alpha is dropped, so transparency has
// to be a key colour by now.
bool WritePng(const std::string& path, const std::vector<uint32_t>& argb, int width, int height) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A libpng error in the calls below jumps back to this setjmp with a nonzero result and ends in
  // the cleanup. When png is null, info is null too, and setjmp is not reached.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y) * width + x];
      row[x * 3 + 0] = (p >> 16) & 0xFF;
      row[x * 3 + 1] = (p >> 8) & 0xFF;
      row[x * 3 + 2] = p & 0xFF;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a full disk may show only here.
  return std::fclose(file) == 0;
}

bool WriteBmp24(const std::string& path, const std::vector<uint32_t>& argb, int width, int height) {
  // BMP rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes (15 + 3) & ~3 =
  // 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  const uint32_t imageSize = static_cast<uint32_t>(rowBytes) * height;
  // 54 is the 14-byte file header plus the 40-byte info header. The zero fill supplies the row
  // padding and the header fields not set below.
  std::vector<unsigned char> file(54 + imageSize, 0);
  // Writes byte by byte, low byte first, so the file is the same on a machine of either byte
  // order.
  auto put16 = [&](size_t at, uint32_t v) {
    file[at] = v & 0xFF;
    file[at + 1] = (v >> 8) & 0xFF;
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, 54 + imageSize);
  put32(10, 54);
  put32(14, 40);
  put32(18, width);
  put32(22, height);  // positive: rows bottom to top
  put16(26, 1);
  put16(28, 24);
  put32(34, imageSize);
  put32(38, 2835);
  put32(42, 2835);
  for (int y = 0; y < height; ++y) {
    // Flips the picture for the bottom-up format: with height 3, row 0 lands in file row 2.
    unsigned char* out = &file[54 + static_cast<size_t>(height - 1 - y) * rowBytes];
    for (int x = 0; x < width; ++x) {
      const uint32_t p = argb[static_cast<size_t>(y) * width + x];
      // BMP stores blue first, the reverse of the PNG writer's order.
      out[x * 3 + 0] = p & 0xFF;
      out[x * 3 + 1] = (p >> 8) & 0xFF;
      out[x * 3 + 2] = (p >> 16) & 0xFF;
    }
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose stands first so that the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

namespace {
// The fallback when InitFonts has not run or finds no match.
std::string g_japaneseFamily = "VL Gothic";
std::vector<std::string>* s_DrawnTexts = nullptr;
}  // namespace

// The list stays the caller's and must live until it is replaced or null is passed, which ends the
// listing. Texts that are only measured are not added.
void ListDrawnTexts(std::vector<std::string>* list) { s_DrawnTexts = list; }

void InitFonts() {
  // The game font is asked for by its Windows name; with lang=ja fontconfig maps it to an installed gothic.
  FcInit();
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("HGSゴシックE:lang=ja"));
  // Both substitutions must come before FcFontMatch, which expects a pattern completed by them.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* family = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family) {
    // Copied into the string, because family points into match, which is destroyed next.
    g_japaneseFamily = reinterpret_cast<const char*>(family);
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
}

const std::string& JapaneseFamily() { return g_japaneseFamily; }

// Bold is ignored for the Japanese font; TextStyle's bolden thickens the outline instead.
void SelectFont(cairo_t* cr, Font font, double size, bool bold) {
  const char* family = font == Font::kJapanese         ? g_japaneseFamily.c_str()
                       : font == Font::kLatinCondensed ? "DejaVu Sans Condensed"
                                                       : "DejaVu Sans";
  cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL,
                         bold && font != Font::kJapanese ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

namespace {

// Length of the UTF-8 sequence that starts with byte c.
size_t Utf8Length(unsigned char c) {
  // Expects the first byte of valid UTF-8. Kana start with 0xE3, and 0xE3 >> 4 is 14, so they take
  // 3 bytes.
  if (c < 0x80) return 1;
  if ((c >> 5) == 6) return 2;
  if ((c >> 4) == 14) return 3;
  return 4;
}

// Text outlines are built on an unbounded scratch surface: cairo drops glyphs that fall outside a bounded
// surface or clip from the path, and outlines are built at the origin before they are placed.
cairo_t* Scratch() {
  // Surface and context are made on the first call and kept to the program's end. All texts share
  // them, so only one outline can be built at a time.
  static cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  static cairo_t* cr = [] {
    cairo_t* c = cairo_create(surface);
    SetTextRendering(c);
    return c;
  }();
  return cr;
}

// Builds the text's outline at the origin (baseline y 0) and returns it with its bounds.
cairo_path_t* TextPath(const std::string& text, const TextStyle& style, double* x1, double* y1, double* x2,
                       double* y2) {
  cairo_t* cr = Scratch();
  SelectFont(cr, style.font, style.size, style.bold);
  cairo_new_path(cr);
  // Without spacing cairo lays out the whole string; with it each character is placed separately.
  if (style.spacing == 0) {
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, text.c_str());
  } else {
    double x = 0;
    for (size_t i = 0; i < text.size();) {
      const size_t n = Utf8Length(static_cast<unsigned char>(text[i]));
      const std::string glyph = text.substr(i, n);
      cairo_text_extents_t ext;
      cairo_text_extents(cr, glyph.c_str(), &ext);
      cairo_move_to(cr, x, 0);
      cairo_text_path(cr, glyph.c_str());
      // With advances 10 and 12 and spacing 2, the characters start at 0 and 12, and a third would
      // start at 26.
      x += ext.x_advance + style.spacing;
      i += n;
    }
  }
  // These are the bounds of the bare glyph shapes; outline and glow strokes reach beyond them.
  cairo_path_extents(cr, x1, y1, x2, y2);
  // The copy belongs to the caller, who must release it with cairo_path_destroy. The scratch path
  // is then emptied for the next text.
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  return path;
}

void PaintTextPath(cairo_t* cr, cairo_path_t* path, double tx, double ty, double sx, double inkTop, double inkBottom,
                   const TextStyle& style) {
  // The transform applies only while the path is appended. Restoring it before any stroke keeps
  // the line widths unsqueezed by sx; the path itself survives the restore.
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_translate(cr, tx, ty);
  cairo_scale(cr, sx, 1);
  cairo_append_path(cr, path);
  cairo_restore(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Painted from widest to narrowest, so each layer covers the inner part of the one before.
  if (style.glow > 0) {
    SetColour(cr, style.glowColour);
    // A stroke is centred on the path, so half its width lies outside. Outline 2 and glow 3 give
    // width 10, which reaches 5 out; the outline then covers the inner 2.
    cairo_set_line_width(cr, (style.outline + style.glow) * 2);
    cairo_stroke_preserve(cr);
  }
  if (style.outline > 0) {
    SetColour(cr, style.outlineColour);
    cairo_set_line_width(cr, style.outline * 2);
    cairo_stroke_preserve(cr);
  }
  if (style.gradient) {
    FillVertical(cr, ty + inkTop, ty + inkBottom, style.fill, style.fillBottom);
    // FillVertical keeps the path, so it is dropped here. The gradient branch does not apply
    // bolden.
    cairo_new_path(cr);
  } else {
    SetColour(cr, style.fill);
    if (style.bolden > 0) {
      cairo_fill_preserve(cr);
      // Not doubled, so bolden adds half its value on each side.
      cairo_set_line_width(cr, style.bolden);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
  }
}

}  // namespace

// Centres the glyph shapes, not the advance box, on (cx, cy). Text that is too wide is squeezed in
// width only.
void DrawText(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
  if (s_DrawnTexts) s_DrawnTexts->push_back(text);
  double x1, y1, x2, y2;
  cairo_path_t* path = TextPath(text, style, &x1, &y1, &x2, &y2);
  double sx = 1;
  if (style.maxWidth > 0 && x2 - x1 > style.maxWidth) sx = style.maxWidth / (x2 - x1);
  // With x1 = 2, x2 = 202 and maxWidth 100, sx is 0.5 and the shift is cx - 51, so the text spans
  // cx - 50 to cx + 50.
  PaintTextPath(cr, path, cx - sx * (x1 + x2) / 2, cy - (y1 + y2) / 2, sx, y1, y2, style);
  cairo_path_destroy(path);
}

void DrawTextLeft(cairo_t* cr, const std::string& text, double x, double baseline, const TextStyle& style) {
  if (s_DrawnTexts) s_DrawnTexts->push_back(text);
  double x1, y1, x2, y2;
  cairo_path_t* path = TextPath(text, style, &x1, &y1, &x2, &y2);
  double sx = 1;
  // Measured from the origin x, not from the first glyph's left edge: x2 = 150 with maxWidth 120
  // gives 0.8.
  if (style.maxWidth > 0 && x2 > style.maxWidth) sx = style.maxWidth / x2;
  PaintTextPath(cr, path, x, baseline, sx, y1, y2, style);
  cairo_path_destroy(path);
}

// The width of the glyph shapes before any squeeze: maxWidth is not applied, and outline and glow
// are not counted.
double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
  double x1, y1, x2, y2;
  cairo_path_t* path = TextPath(text, style, &x1, &y1, &x2, &y2);
  cairo_path_destroy(path);
  return x2 - x1;
}

void SetColour(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Fills the current path and leaves it in place, so the caller must clear it. Above y0 and below
// y1 the end colours continue.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

// Stops run from 0 at the centre to 1 at the rim.
void RadialDisc(cairo_t* cr, double cx, double cy, double radius, const std::vector<std::pair<double, Rgb>>& stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
  for (const auto& [t, c] : stops) cairo_pattern_add_color_stop_rgb(p, t, c.r, c.g, c.b);
  cairo_set_source(cr, p);
  // cairo_arc draws a line from an existing current point to its start, so any old path has to go
  // first.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void DrawBall(cairo_t* cr, double cx, double cy, double radius, Rgb colour) {
  // Body lit from the upper left, rim darkened, then a soft specular spot.
  cairo_pattern_t* body =
      cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.4, radius * 0.1, cx, cy, radius);
  const Rgb light = Mix(colour, Hex(0xffffff), 0.55);
  const Rgb dark = Scale(colour, 0.35);
  cairo_pattern_add_color_stop_rgb(body, 0, light.r, light.g, light.b);
  cairo_pattern_add_color_stop_rgb(body, 0.55, colour.r, colour.g, colour.b);
  cairo_pattern_add_color_stop_rgb(body, 1, dark.r, dark.g, dark.b);
  cairo_set_source(cr, body);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(body);

  // The spot's centre lies about 0.55 radius from the ball's centre; with its own 0.42 it ends at
  // about 0.97, just inside the rim.
  cairo_pattern_t* spot = cairo_pattern_create_radial(cx - radius * 0.35, cy - radius * 0.42, 0, cx - radius * 0.35,
                                                      cy - radius * 0.42, radius * 0.42);
  cairo_pattern_add_color_stop_rgba(spot, 0, 1, 1, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(spot, 1, 1, 1, 1, 0);
  cairo_set_source(cr, spot);
  // Filling the whole disc is harmless to the body, as the gradient stays fully transparent beyond
  // the spot. The fill above emptied the path, so no new_path is needed.
  cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(spot);
}

// The state must not be 0, since shifts and xors would keep it there. From state 1 the first
// number is 270369.
uint32_t Rng::Next() {
  // xorshift32: small, fast and the same on every machine.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return state_;
}
