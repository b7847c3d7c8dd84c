// The progress record "text/menu/clearC.txt": thirty cleared flags, written as thirty "%2d" fields.
#pragma once
#include <cstdint>

constexpr int STAGE_COUNT = 30;
extern const char g_ProgressFileName[];
// Whether the last reading found a record that stands there but cannot be read.
extern bool g_ProgressRecordUnreadable;

// Reads up to thirty integers in order; entries the file does not supply are 0. False (all entries 0,
// reported on the debugger output) when a record stands there but cannot be read.
bool ReadProgressFile(int32_t entries[STAGE_COUNT]);
// Writes all thirty entries in one safe replacement; false, and reported on the debugger output, when
// nothing was written. A record that stands there but could not be read, now or at the last reading, is
// never written over: entries built without it would lose the progress it holds.
bool WriteProgressFile(const int32_t entries[STAGE_COUNT]);
// Removes what writes cut off in an earlier run left behind.
void RemoveStaleProgressFiles();
