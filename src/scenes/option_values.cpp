/*
 * Defines the two values; the options screen's card flips rewrite them.
 */
#include "scenes/option_values.h"

#include "shell/global_registry.h"

int32_t g_OptionValue[2] = {10, 12};
PELLOX_GLOBAL(g_OptionValue);
