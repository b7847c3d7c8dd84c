// The state play/collision_state.h declares, each global registered for the headless runner and the resets.
#include "play/collision_state.h"

#include "shell/global_registry.h"

uint8_t g_HitRightFace[kBallCount];
PELLOX_GLOBAL(g_HitRightFace);
uint8_t g_HitLeftFace[kBallCount];
PELLOX_GLOBAL(g_HitLeftFace);
uint8_t g_HitTopFace[kBallCount];
PELLOX_GLOBAL(g_HitTopFace);
uint8_t g_HitBottomFace[kBallCount];
PELLOX_GLOBAL(g_HitBottomFace);
int32_t g_LastHitCell[kBallCount];
PELLOX_GLOBAL(g_LastHitCell);
Rect g_TestRect;
PELLOX_RECORDS(g_TestRect, kRectFields);
Rect g_BallRect;
PELLOX_RECORDS(g_BallRect, kRectFields);
