// The state play/field_state.h declares, each global registered for the headless runner and the resets.
#include "play/field_state.h"

#include "shell/global_registry.h"

float g_BackSpinAngle;
PELLOX_GLOBAL(g_BackSpinAngle);
float g_BackScrollU;
PELLOX_GLOBAL(g_BackScrollU);
uint32_t g_ShimmerTime;
PELLOX_GLOBAL(g_ShimmerTime);
uint32_t g_ShimmerStepTime;
PELLOX_GLOBAL(g_ShimmerStepTime);
uint8_t g_ShimmerActive;
PELLOX_GLOBAL(g_ShimmerActive);
