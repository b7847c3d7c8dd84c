// The pause menu of the stage and how-to scenes: the selection, its ring and items, the cursor, the flash.
#pragma once
#include <cstdint>

extern int32_t g_PauseSelection;  // 0 resume, 1 retry, 2 stage select, 3 menu
extern int32_t g_PausePhase;
extern float g_PauseRingSize;
extern float g_PauseRingAngle;
extern float g_PauseItemSpacing;
extern int32_t g_PauseItemAlpha[4];
extern float g_PauseHighlightOffset;
extern uint32_t g_PauseStepTime;
extern float g_PauseCursorCount;
extern uint8_t g_PauseFlashActive;
extern float g_PauseFlashSize;
