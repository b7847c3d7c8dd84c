// The collision tests' scratch state, per ball, and the two rectangles they test with.
#pragma once
#include <cstdint>

#include "play/stage_state.h"
#include "shell/sprite.h"

extern uint8_t g_HitRightFace[kBallCount];
extern uint8_t g_HitLeftFace[kBallCount];
extern uint8_t g_HitTopFace[kBallCount];
extern int32_t g_LastHitCell[kBallCount];  // 0 = none
extern Rect g_TestRect;
extern Rect g_BallRect;
