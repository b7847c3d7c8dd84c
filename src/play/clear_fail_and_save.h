// Whether the stage is cleared or failed, and the save of a clear with the choice of the next stage. The
// door overlays run the tests each frame and show what they decide.
#pragma once
#include <cstdint>

// g_Cleared is 1 while no target block is left on a playable stage; a target seen again ends a clear.
void TestClear();
// The stage is loaded again behind the miss doors this long after the fail check, and held from here.
constexpr uint32_t kFailReloadAfterMs = 2000;
// g_Failed is 1 once the queue is used up, every placed shot launched and every ball home without a
// clear; the miss doors hold it from kFailReloadAfterMs after the check until heldUntil (the doors' rules).
void TestFail(uint32_t heldUntil);
// The stage scene's save of a clear: marks the stage in the progress file, writes it, and picks the next
// stage (past the cleared ones when the option says so), or the ending once every stage is cleared.
void SaveClear();
