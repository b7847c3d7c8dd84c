// Action-mapped input: the eleven actions of every keyboard, one record per device.
#pragma once
#include <cstdint>

#include "platform/window.h"
#include "shell/global_registry.h"

struct InputState {
  int32_t LEFT, RIGHT, UP, DOWN, START, END, SPACE, BUTTON_1, BUTTON_2, BUTTON_3, BUTTON_4;
};
inline constexpr GlobalField kInputStateFields[] = {
    PELLOX_FIELD(InputState, LEFT),     PELLOX_FIELD(InputState, RIGHT),    PELLOX_FIELD(InputState, UP),
    PELLOX_FIELD(InputState, DOWN),     PELLOX_FIELD(InputState, START),    PELLOX_FIELD(InputState, END),
    PELLOX_FIELD(InputState, SPACE),    PELLOX_FIELD(InputState, BUTTON_1), PELLOX_FIELD(InputState, BUTTON_2),
    PELLOX_FIELD(InputState, BUTTON_3), PELLOX_FIELD(InputState, BUTTON_4),
};

constexpr int MAX_INPUT_DEVICES = 10;

extern InputState g_Input[MAX_INPUT_DEVICES];
extern int32_t g_InputDeviceCount;

bool InitInput();
void PollInput(WindowHandle window);
void ClearPendingInput(bool alsoButton3);
bool ReleaseInput();
