// Picture decoding shared by every device: PNG through libpng, BMP through SDL, keyed to one alpha bit.
#pragma once
#include <cstdint>

struct Image {
  int width = 0, height = 0;
  uint32_t* pixels = nullptr;  // width*height ARGB, rows top to bottom; owned, release with FreeImage
};

// Type told by the file's first bytes. A pixel equal to colourKey (alpha included) becomes 0x00000000;
// every other pixel's alpha becomes 0xFF when it is 128 or more, else the pixel becomes 0x00000000.
// False (out untouched) for a missing, unknown, truncated or corrupt file.
bool DecodeImageFile(const char* path, uint32_t colourKey, Image* out);
void FreeImage(Image* image);
// Writes ARGB pixels as an RGB PNG. False on failure.
bool WritePngFile(const char* path, const uint32_t* argb, int width, int height);
