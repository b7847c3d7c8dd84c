// The options scene's state and its frame steps, shared by the items (options.cpp) and the screen
// around them (options_screen.cpp).
#pragma once
#include <cstdint>

// Items, cursor and toggles.
extern int32_t g_OptionCursor;
extern float g_OptionItemScaleX[2];
extern uint8_t g_OptionFlipping;
extern int32_t g_OptionFlipCount;
extern int32_t g_OptionResetValue;

// Background, cursor ring, description, back item and fades.
extern float g_OptionCursorX;
extern float g_OptionCursorY;
extern float g_OptionCursorStepX;
extern float g_OptionCursorStepY;
extern int32_t g_OptionCursorMoveCount;
extern uint8_t g_OptionZoomActive;
extern float g_OptionZoomSize;
extern int32_t g_OptionFadeAlpha;
extern uint8_t g_OptionFadingIn;
extern uint8_t g_OptionLeaving;

void DrawOptionItems();
void UpdateOptionsSelection();
void OptionsStepUnused();
void UpdateOptionToggle();

void DrawOptionsBackground();
void UpdateOptionsCursor();
void DrawOptionDescription();
void UpdateOptionsBack();
void UpdateOptionsFade();
