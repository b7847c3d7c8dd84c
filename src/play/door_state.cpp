// The state play/door_state.h declares, each global registered for the headless runner and the resets.
#include "play/door_state.h"

#include "shell/global_registry.h"

float g_IntroDoorX = 320.0f;
PELLOX_GLOBAL(g_IntroDoorX);
float g_IntroDoorY = 240.0f;
PELLOX_GLOBAL(g_IntroDoorY);
float g_ClearDoorX = 320.0f;
PELLOX_GLOBAL(g_ClearDoorX);
float g_ClearDoorY = -480.0f;
PELLOX_GLOBAL(g_ClearDoorY);
float g_MissDoorX = 320.0f;
PELLOX_GLOBAL(g_MissDoorX);
float g_MissDoorY = -480.0f;
PELLOX_GLOBAL(g_MissDoorY);
int32_t g_FirstIntro = 1;
PELLOX_GLOBAL(g_FirstIntro);
int32_t g_DoorSoundPlayed;
PELLOX_GLOBAL(g_DoorSoundPlayed);
uint32_t g_TargetSeenTime;
PELLOX_GLOBAL(g_TargetSeenTime);
uint8_t g_ClearSaved;
PELLOX_GLOBAL(g_ClearSaved);
uint32_t g_FailCheckTime;
PELLOX_GLOBAL(g_FailCheckTime);
uint8_t g_FailReloadDone;
PELLOX_GLOBAL(g_FailReloadDone);
uint8_t g_ShakeTrigger;
PELLOX_GLOBAL(g_ShakeTrigger);
float g_ShakeX;
PELLOX_GLOBAL(g_ShakeX);
float g_ShakeY;
PELLOX_GLOBAL(g_ShakeY);
int32_t g_ShakeFrames = 30;
PELLOX_GLOBAL(g_ShakeFrames);
