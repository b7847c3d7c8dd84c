#include "play/stage_globals.h"

#include "shell/global_registry.h"

int32_t g_StageNo = 1;
PELLOX_GLOBAL(g_StageNo);
