// Conversion of the game's Shift-JIS (CP932) text at the platform edge; both directions may be used from
// several threads at once.
#pragma once
#include <cstddef>

// Converts NUL-terminated Shift-JIS to UTF-8 into out (always NUL-terminated when outSize > 0).
// Invalid bytes become U+FFFD. Returns the length written, without the NUL.
size_t SjisToUtf8(const char* sjis, char* out, size_t outSize);
// Converts UTF-8 to Shift-JIS; each byte of a character without a Shift-JIS form becomes '?'.
size_t Utf8ToSjis(const char* utf8, char* out, size_t outSize);
