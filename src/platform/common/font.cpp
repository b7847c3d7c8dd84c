// Placeholder until the font is built: a font that draws nothing.
#include "platform/font.h"

struct Font {
  int height;
};

Font* FontCreate(int height, int, const char*) {
  static Font font;
  font.height = height;
  return &font;
}
void FontDrawText(Font*, const char*, int, int, uint32_t) {}
void FontRelease(Font*) {}
