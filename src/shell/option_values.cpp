// The option values: every run starts with both off.
#include "shell/option_values.h"

#include "shell/global_registry.h"

int32_t g_OptionValue[kOptionItems] = {kOptionSkipClearedOff, kOptionResetProgressOff};
PELLOX_GLOBAL(g_OptionValue);
