// The state play/pause_state.h declares, each global registered for the headless runner and the resets.
#include "play/pause_state.h"

#include "shell/global_registry.h"

int32_t g_PauseSelection;
PELLOX_GLOBAL(g_PauseSelection);
int32_t g_PausePhase;
PELLOX_GLOBAL(g_PausePhase);
float g_PauseRingSize;
PELLOX_GLOBAL(g_PauseRingSize);
float g_PauseRingAngle;
PELLOX_GLOBAL(g_PauseRingAngle);
float g_PauseItemSpacing;
PELLOX_GLOBAL(g_PauseItemSpacing);
int32_t g_PauseItemAlpha[4];
PELLOX_GLOBAL(g_PauseItemAlpha);
float g_PauseHighlightOffset;
PELLOX_GLOBAL(g_PauseHighlightOffset);
float g_PauseSpin;
PELLOX_GLOBAL(g_PauseSpin);
uint32_t g_PauseStepTime;
PELLOX_GLOBAL(g_PauseStepTime);
float g_PauseCursorCount;
PELLOX_GLOBAL(g_PauseCursorCount);
float g_PauseCursorStep;
PELLOX_GLOBAL(g_PauseCursorStep);
uint8_t g_PauseFlashActive;
PELLOX_GLOBAL(g_PauseFlashActive);
float g_PauseFlashSize;
PELLOX_GLOBAL(g_PauseFlashSize);
