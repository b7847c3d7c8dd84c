// Action-mapped input: the eleven actions of every keyboard, one record per device.
#pragma once
#include <cstdint>

#include "platform/window.h"

struct InputState {
  int32_t LEFT, RIGHT, UP, DOWN, START, END, SPACE, BUTTON_1, BUTTON_2, BUTTON_3, BUTTON_4;
};

constexpr int MAX_INPUT_DEVICES = 10;

extern InputState g_Input[MAX_INPUT_DEVICES];
extern int32_t g_InputDeviceCount;

bool InitInput();
void PollInput(WindowHandle window);
void ClearPendingInput(bool alsoButton3);
bool ReleaseInput();
