// The progress record "text/menu/clearC.txt": thirty cleared flags, written as thirty "%2d" fields.
#pragma once
#include <cstdint>

constexpr int STAGE_COUNT = 30;
extern const char g_ProgressFileName[];

// Reads up to thirty integers in order; entries the file does not supply are 0.
void ReadProgressFile(int32_t entries[STAGE_COUNT]);
// Writes all thirty entries (each kept to 0..9) in one safe replacement; false when nothing was written.
bool WriteProgressFile(const int32_t entries[STAGE_COUNT]);
