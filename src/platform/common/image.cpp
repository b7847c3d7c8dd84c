// Placeholder until picture decoding is built.
#include "platform/common/image.h"

bool DecodeImageFile(const char*, uint32_t, Image*) { return false; }
void FreeImage(Image*) {}
bool WritePngFile(const char*, const uint32_t*, int, int) { return false; }
