// A persistent pool of worker threads that draws the bands of one frame's commands together with the caller.
#pragma once
#include "platform/soft/soft_raster.h"

namespace soft {

// Rows per band: small enough to balance the load, large enough that a band's commands stay cheap to walk.
constexpr int kBandRows = 8;
constexpr int kBandCount = SCREEN_HEIGHT / kBandRows;
static_assert(SCREEN_HEIGHT % kBandRows == 0);

// Starts helpers so that threads (caller included) draw at once; 1 or less stops them. Not while drawing.
void PoolSetThreads(int threads);
// Draws the commands over the whole target, band by band, and returns when every band is done.
void PoolDraw(const Command* commands, int count, uint32_t* target);

}  // namespace soft
