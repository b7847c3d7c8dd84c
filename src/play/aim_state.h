// The aim preview, the saved paths of the round's shots and the launch-ready pulse.
#pragma once
#include <cstdint>

#include "play/stage_state.h"

constexpr int AIM_PATH_POINTS = 4;
constexpr int AIM_DOTS = 200;
extern float g_AimPathX[AIM_PATH_POINTS];
extern float g_AimPathY[AIM_PATH_POINTS];
extern int32_t g_AimPathCount;
extern float g_AimDotX[AIM_DOTS];
extern int32_t g_AimDotCount;
// The round's shots as they were aimed; entry 0 is not used.
extern float g_SavedShotX[BARREL_COUNT][AIM_PATH_POINTS];
extern float g_SavedShotY[BARREL_COUNT][AIM_PATH_POINTS];
extern int32_t g_SavedShotSegments[BARREL_COUNT];
extern int32_t g_SavedShotType[BARREL_COUNT];
extern float g_ReadyPulseAlpha;
extern float g_ReadyPulseSize;
