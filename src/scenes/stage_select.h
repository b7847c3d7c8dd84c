// Stage select: the carousel of thirty stages in three rows, its state and the steps of its frame routine.
#pragma once
#include <cstdint>

#include "play/progress_file.h"

constexpr int32_t kSelectLeave = 100;  // the selection once SPACE asked to go back to the menu

// Scene and background (stage_select.cpp).
extern int32_t g_SelectStage;
extern int32_t g_SelectCleared[kStageCount];
extern uint8_t g_SelectLeaving;
extern float g_SelectBandScroll;

// Carousel, cursor and chevrons (stage_select_rows.cpp).
extern float g_SelectRowY[3];
extern float g_SelectRowHalfHeight[3];
extern int32_t g_SelectRowMoveCount;
extern uint8_t g_SelectRowsMoving;
extern int32_t g_SelectSlideCount;
extern float g_SelectScrollU;
extern float g_SelectCursorOffsetY;
extern float g_SelectCursorStepY;
extern uint32_t g_SelectLastMoveTime;

// Confirmation, number panel and fades (stage_select_panel.cpp).
extern uint8_t g_SelectZoomActive;
extern int32_t g_SelectPanelAlpha;
extern int32_t g_SelectPanelFrame;
extern uint32_t g_SelectPanelFrameTime;
extern int32_t g_SelectFadeInAlpha;
extern int32_t g_SelectFadeOutAlpha;

void DrawStageSelectBackground();
void UpdateStageSelectRows();
void DrawStageSelectCursor();
void DrawStageSelectArrows();
void UpdateStageSelectConfirm();
void DrawStageNumberPanel();
void UpdateStageSelectFade();
