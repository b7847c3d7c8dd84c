// The stage field's background and block shimmer: their motion, never reset by a scene start.
#pragma once
#include <cstdint>

extern float g_BackSpinAngle;
extern float g_BackScrollU;
extern uint32_t g_ShimmerTime;
extern uint32_t g_ShimmerStepTime;
extern uint8_t g_ShimmerActive;
