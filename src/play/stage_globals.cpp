/*
 * Defines the stage number, which starts at 1 before any choice.
 */
#include "play/stage_globals.h"

#include "shell/global_registry.h"

PELLOX_GLOBAL(int32_t, g_StageNo, 1);
