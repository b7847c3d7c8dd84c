// The collision tests' scratch state, per ball, and the two rectangles they test with.
#pragma once
#include <cstdint>

#include "play/stage_state.h"
#include "shell/sprite.h"

extern uint8_t g_HitRightFace[BALL_COUNT];
extern uint8_t g_HitLeftFace[BALL_COUNT];
extern uint8_t g_HitTopFace[BALL_COUNT];
extern int32_t g_LastHitCell[BALL_COUNT];  // 0 = none
extern Rect g_TestRect;
extern Rect g_BallRect;
