// The state play/field_state.h declares, each global registered for the headless runner and the resets.
#include "play/field_state.h"

#include "shell/global_registry.h"

PELLOX_GLOBAL(float, g_BackSpinAngle);
PELLOX_GLOBAL(float, g_BackScrollU);
PELLOX_GLOBAL(uint32_t, g_ShimmerTime);
PELLOX_GLOBAL(uint32_t, g_ShimmerStepTime);
PELLOX_GLOBAL(uint8_t, g_ShimmerActive);
