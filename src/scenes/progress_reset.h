// The reset value that the options and the ending write into every progress entry.
#pragma once
#include <cstdint>

extern const char g_ResetValueFileName[];

// Reads the one integer of the reset value file into *value; a missing, empty or non-numeric file leaves
// *value as it was.
void ReadResetValueFile(int32_t* value);
// Sets all thirty progress entries to the reset value (kept to 0..9 by the progress writer).
void WriteProgressReset(int32_t value);
