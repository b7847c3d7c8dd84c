// The option values: every run starts with both off.
#include "shell/option_values.h"

#include "shell/global_registry.h"

int32_t g_OptionValue[OPTION_ITEMS] = {OPTION_SKIP_CLEARED_OFF, OPTION_RESET_PROGRESS_OFF};
PELLOX_GLOBAL(g_OptionValue);
