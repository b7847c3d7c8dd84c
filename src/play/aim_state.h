// The aim preview, the saved paths of the round's shots and the launch-ready pulse.
#pragma once
#include <cstdint>

#include "play/stage_state.h"

constexpr int kAimPathPoints = 4;
constexpr int kAimDots = 200;
extern float g_AimPathX[kAimPathPoints];
extern float g_AimPathY[kAimPathPoints];
extern int32_t g_AimPathCount;
extern float g_AimDotX[kAimDots];
extern int32_t g_AimDotCount;
// The round's shots as they were aimed; entry 0 is not used.
extern float g_SavedShotX[kBarrelCount][kAimPathPoints];
extern float g_SavedShotY[kBarrelCount][kAimPathPoints];
extern int32_t g_SavedShotSegments[kBarrelCount];
extern int32_t g_SavedShotType[kBarrelCount];
extern float g_ReadyPulseAlpha;
extern float g_ReadyPulseSize;
