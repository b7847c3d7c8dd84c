// The option values: every run starts with both off.
#include "shell/option_values.h"

#include "shell/global_registry.h"

PELLOX_GLOBAL(int32_t[kOptionItems], g_OptionValue, kOptionSkipClearedOff, kOptionResetProgressOff);
