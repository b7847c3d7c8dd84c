// The state play/collision_state.h declares, each global registered for the headless runner and the resets.
#include "play/collision_state.h"

#include "shell/global_registry.h"

PELLOX_GLOBAL(uint8_t[kBallCount], g_HitRightFace);
PELLOX_GLOBAL(uint8_t[kBallCount], g_HitLeftFace);
PELLOX_GLOBAL(uint8_t[kBallCount], g_HitTopFace);
PELLOX_GLOBAL(int32_t[kBallCount], g_LastHitCell);
PELLOX_RECORDS(Rect, g_TestRect, kRectFields);
PELLOX_RECORDS(Rect, g_BallRect, kRectFields);
