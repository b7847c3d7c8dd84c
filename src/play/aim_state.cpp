// The state play/aim_state.h declares, each global registered for the headless runner and the resets.
#include "play/aim_state.h"

#include "shell/global_registry.h"

PELLOX_GLOBAL(float[kAimPathPoints], g_AimPathX);
PELLOX_GLOBAL(float[kAimPathPoints], g_AimPathY);
PELLOX_GLOBAL(int32_t, g_AimPathCount);
PELLOX_GLOBAL(float[kAimDots], g_AimDotX);
PELLOX_GLOBAL(int32_t, g_AimDotCount);
PELLOX_GLOBAL(float[kBarrelCount][kAimPathPoints], g_SavedShotX);
PELLOX_GLOBAL(float[kBarrelCount][kAimPathPoints], g_SavedShotY);
PELLOX_GLOBAL(int32_t[kBarrelCount], g_SavedShotSegments);
PELLOX_GLOBAL(int32_t[kBarrelCount], g_SavedShotType);
PELLOX_GLOBAL(float, g_ReadyPulseAlpha, 250.0f);
PELLOX_GLOBAL(float, g_ReadyPulseSize);
