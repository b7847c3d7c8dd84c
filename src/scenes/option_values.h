// The two option values: 10/11 (skip cleared stages when advancing) and 12/13 (reset progress on leaving).
#pragma once
#include <cstdint>

extern int32_t g_OptionValue[2];
