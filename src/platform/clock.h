// Millisecond clock (32 bits, wraps), sleep and calendar time.
#pragma once
#include <cstdint>

uint32_t PlatformTimeMs();
void PlatformSleep(uint32_t ms);
// Whole seconds of calendar time, for seeding the random generator.
int64_t PlatformCalendarSeconds();
