// The intro, clear and miss doors, the timers of the clear and fail checks behind them, and the sign shake.
#pragma once
#include <cstdint>

// The doors' positions.
extern float g_IntroDoorX;
extern float g_ClearDoorX;
extern float g_ClearDoorY;
extern float g_MissDoorX;
extern float g_MissDoorY;
// Whether the visit's first intro has run, and the door sound of a closing.
extern int32_t g_FirstIntro;
extern int32_t g_DoorSoundPlayed;

// The clear and fail checks.
extern uint32_t g_TargetSeenTime;
extern uint8_t g_ClearSaved;
extern uint32_t g_FailCheckTime;
extern uint8_t g_FailReloadDone;

// The sign shake when the intro doors close.
extern uint8_t g_ShakeTrigger;
extern float g_ShakeX;
extern float g_ShakeY;
extern int32_t g_ShakeFrames;
