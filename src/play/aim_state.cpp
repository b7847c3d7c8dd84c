// The state play/aim_state.h declares, each global registered for the headless runner and the resets.
#include "play/aim_state.h"

#include "shell/global_registry.h"

float g_AimPathX[kAimPathPoints];
PELLOX_GLOBAL(g_AimPathX);
float g_AimPathY[kAimPathPoints];
PELLOX_GLOBAL(g_AimPathY);
int32_t g_AimPathCount;
PELLOX_GLOBAL(g_AimPathCount);
float g_AimDotX[kAimDots];
PELLOX_GLOBAL(g_AimDotX);
float g_AimDotY[kAimDots];
PELLOX_GLOBAL(g_AimDotY);
int32_t g_AimDotCount;
PELLOX_GLOBAL(g_AimDotCount);
float g_SavedShotX[kBarrelCount][kAimPathPoints];
PELLOX_GLOBAL(g_SavedShotX);
float g_SavedShotY[kBarrelCount][kAimPathPoints];
PELLOX_GLOBAL(g_SavedShotY);
int32_t g_SavedShotSegments[kBarrelCount];
PELLOX_GLOBAL(g_SavedShotSegments);
int32_t g_SavedShotType[kBarrelCount];
PELLOX_GLOBAL(g_SavedShotType);
float g_ReadyPulseAlpha = 250.0f;
PELLOX_GLOBAL(g_ReadyPulseAlpha);
float g_ReadyPulseSize;
PELLOX_GLOBAL(g_ReadyPulseSize);
