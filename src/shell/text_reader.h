// Formatted number input for the game's data files, safe against outside input: a number that does not
// fit its type, or is not finite, counts as "not a number" and stops the reading as "%d" would.
#pragma once
#include <cstdint>
#include <cstdio>

// Skips white space (line ends included) and reads one decimal integer. False at the end of the file or
// at a field that is not a number that fits in 32 bits.
bool ReadInt(std::FILE* file, int32_t* out);
// The same for a float ("%f" syntax); infinities and NaN are not numbers.
bool ReadFloat(std::FILE* file, float* out);
// Reads one white-space separated word into out (at most outSize - 1 bytes, the rest of the word skipped).
bool ReadWord(std::FILE* file, char* out, int outSize);
