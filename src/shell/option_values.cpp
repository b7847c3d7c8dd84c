// The option values: every run starts with both off.
#include "shell/option_values.h"

#include "shell/global_registry.h"

PELLOX_GLOBAL(int32_t[OPTION_ITEMS], g_OptionValue, OPTION_SKIP_CLEARED_OFF, OPTION_RESET_PROGRESS_OFF);
