// The state play/door_state.h declares, each global registered for the headless runner and the resets.
#include "play/door_state.h"

#include "shell/global_registry.h"

PELLOX_GLOBAL(float, g_IntroDoorX, 320.0f);
PELLOX_GLOBAL(float, g_ClearDoorX, 320.0f);
PELLOX_GLOBAL(float, g_ClearDoorY, -480.0f);
PELLOX_GLOBAL(float, g_MissDoorX, 320.0f);
PELLOX_GLOBAL(float, g_MissDoorY, -480.0f);
PELLOX_GLOBAL(int32_t, g_FirstIntro, 1);
PELLOX_GLOBAL(int32_t, g_DoorSoundPlayed);
PELLOX_GLOBAL(uint32_t, g_TargetSeenTime);
PELLOX_GLOBAL(uint8_t, g_ClearSaved);
PELLOX_GLOBAL(uint32_t, g_FailCheckTime);
PELLOX_GLOBAL(uint8_t, g_FailReloadDone);
PELLOX_GLOBAL(uint8_t, g_ShakeTrigger);
PELLOX_GLOBAL(float, g_ShakeX);
PELLOX_GLOBAL(float, g_ShakeY);
PELLOX_GLOBAL(int32_t, g_ShakeFrames, 30);
