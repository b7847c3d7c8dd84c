// The game font: a Japanese gothic face resolved through fontconfig, glyphs drawn through the device.
#pragma once
#include <cstdint>

struct Font;

// height and width in pixels of a character cell (width is the average character width).
// faceSjis is the face asked for; a Japanese gothic font stands in where it is missing. Null on failure.
Font* FontCreate(int height, int width, const char* faceSjis);
// Draws Shift-JIS text with its top-left corner at (x, y); a line feed starts a new line; nothing is clipped.
// Uses normal alpha blending and leaves the device's texture, blend and alpha-op state as it found them.
void FontDrawText(Font* font, const char* sjisText, int x, int y, uint32_t argb);
void FontRelease(Font* font);
