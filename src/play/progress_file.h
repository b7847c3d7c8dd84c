// The progress record "text/menu/clearC.txt": thirty cleared flags, written as thirty "%2d" fields.
#pragma once
#include <cstdint>

#include "play/stage_state.h"  // kStageCount

extern const char kProgressFileName[];

// Reads up to thirty integers in order; entries the file does not supply are 0. False (all entries 0,
// reported on the debugger output) when a record stands there but cannot be read. A record that is not as
// the game writes it is reported: one that starts with a UTF-8 byte-order mark or is in UTF-16 reads as
// its numbers, one that does not read whole as far as it does.
bool ReadProgressFile(int32_t entries[kStageCount]);
// Sets all thirty entries (the resets) in one safe replacement, under the lock that other instances'
// saves take too; false, and reported on the debugger output, when nothing was written. A record that
// stands there but could not be read, now or at the last reading, is never written over; one that is not
// as the game writes it is first kept beside it, as it is, under a name of its own.
bool WriteProgressFile(const int32_t entries[kStageCount]);
// The same for the entries that differ from known (what this run last read or saved), applied to the
// record as it stands at that moment, so that what another instance saved meanwhile stays. Once saved,
// known takes the entries; after a failed save the next one carries the change too.
bool SaveProgressChanges(const int32_t entries[kStageCount], int32_t known[kStageCount]);
// Removes what writes cut off in an earlier run left behind.
void RemoveStaleProgressFiles();
