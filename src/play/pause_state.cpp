// The state play/pause_state.h declares, each global registered for the headless runner and the resets.
#include "play/pause_state.h"

#include "shell/global_registry.h"

PELLOX_GLOBAL(int32_t, g_PauseSelection);
PELLOX_GLOBAL(int32_t, g_PausePhase);
PELLOX_GLOBAL(float, g_PauseRingSize);
PELLOX_GLOBAL(float, g_PauseRingAngle);
PELLOX_GLOBAL(float, g_PauseItemSpacing);
PELLOX_GLOBAL(int32_t[4], g_PauseItemAlpha);
PELLOX_GLOBAL(float, g_PauseHighlightOffset);
PELLOX_GLOBAL(uint32_t, g_PauseStepTime);
PELLOX_GLOBAL(float, g_PauseCursorCount);
PELLOX_GLOBAL(uint8_t, g_PauseFlashActive);
PELLOX_GLOBAL(float, g_PauseFlashSize);
