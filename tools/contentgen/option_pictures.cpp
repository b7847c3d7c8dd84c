// Pictures of the options scene: item titles and the descriptions shown in its panel.
#include "pictures.h"

namespace option_pictures {

// Item titles, 3 rows of 200 x 80: skip cleared stages, reset the record, back.
std::unique_ptr<Canvas> OptionCA() {
  // The height is 3 rows times 80, so another row needs a taller canvas, a longer array and a
  // higher loop bound together.
  auto c = std::make_unique<Canvas>(200, 240);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 200, 240);
  const struct {
    const char* japanese;
    const char* english;
    Rgb colour;
  } rows[3] = {{"クリア済みスキップ", "SKIP CLEARED", pal::kCyan},
               {"記録リセット", "RESET RECORD", pal::kGold},
               {"もどる", "BACK", pal::kMagenta}};
  for (int r = 0; r < 3; ++r) {
    // Row r owns y to y + 80: row 2 starts at 160 and puts its two lines at 194 and 220, inside
    // the 240-pixel canvas.
    const double y = r * 80;
    TextStyle j;
    j.font = Font::kJapanese;
    j.size = 24;
    j.fill = pal::kWhite;
    j.outline = 1.5;
    j.outlineColour = Scale(rows[r].colour, 0.5);
    j.glow = 2;
    j.glowColour = Scale(rows[r].colour, 0.2);
    // Centred on x 100, 186 pixels span 7 to 193, so a long title stays inside the 200-pixel cell.
    j.maxWidth = 186;
    DrawText(cr, rows[r].japanese, 100, y + 34, j);
    TextStyle e;
    e.font = Font::kLatinCondensed;
    e.size = 12;
    e.fill = rows[r].colour;
    e.spacing = 2;
    DrawText(cr, rows[r].english, 100, y + 60, e);
  }
  return c;
}

// Descriptions, 3 rows of 360 x 100, shown in the panel at the bottom right.
std::unique_ptr<Canvas> NoizMO3() {
  auto c = std::make_unique<Canvas>(360, 300);
  cairo_t* cr = c->cr();
  FillBlack(cr, 0, 0, 360, 300);
  // Keep these in the order of the titles in OptionCA, since row r here describes title r there.
  const struct {
    const char* line1;
    const char* line2;
    const char* english;
  } rows[3] = {
      {"ONにすると、ステージクリアのあと", "クリア済みのステージをとばして進みます",
       "ON: after a clear, skip stages already cleared"},
      {"ONにすると、オプションを出るときに", "クリアの記録をすべて消去します",
       "ON: leaving the options erases the clear record"},
      {"メニュー画面にもどります", "", "Return to the menu"},
  };
  for (int r = 0; r < 3; ++r) {
    const double y = r * 100;
    TextStyle j;
    j.font = Font::kJapanese;
    j.size = 16;
    j.fill = pal::kWhite;
    j.maxWidth = 320;
    // An empty line2 marks a one-line description; it must not be null, because its first
    // character is read.
    const bool two = rows[r].line2[0] != '\0';
    // A lone line moves down to y + 40, about midway between the paired positions 28 and 50.
    DrawText(cr, rows[r].line1, 180, y + (two ? 28 : 40), j);
    if (two) DrawText(cr, rows[r].line2, 180, y + 50, j);
    TextStyle e;
    e.font = Font::kLatinCondensed;
    e.size = 11;
    e.bold = false;
    e.fill = pal::kCyan;
    e.maxWidth = 320;
    DrawText(cr, rows[r].english, 180, y + 75, e);
  }
  return c;
}

}  // namespace option_pictures
