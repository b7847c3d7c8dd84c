// Action-mapped input: the eleven actions of every keyboard, one record per device.
#pragma once
#include <cstdint>
#include <span>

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

constexpr int kMaxInputDevices = 10;

extern InputState g_Input[kMaxInputDevices];
extern int32_t g_InputDeviceCount;

// The records of the kept devices, g_Input[0] to g_Input[g_InputDeviceCount - 1]: the range of every
// device loop. A step that acts once for each device that holds an action (the aim keys add up) loops
// over it.
inline std::span<InputState> KeptDevices() {
  int32_t n = g_InputDeviceCount;
  if (n < 0) n = 0;
  if (n > kMaxInputDevices) n = kMaxInputDevices;
  return {g_Input, static_cast<size_t>(n)};
}

// Whether any kept device holds the action. Only for a step that acts once however many devices hold it
// and consumes nothing; where each holding device counts, loop over KeptDevices or use TakeEachPress.
bool AnyDeviceHolds(int32_t InputState::*action);

// For each kept device in order that holds the action while accept() allows it: the press is consumed
// (0 written into that device's field) and take() runs, once per device. A refused press stays held.
// accept() is asked again for every device, after the takes before it.
template <typename Accept, typename Take>
void TakeEachPress(int32_t InputState::*action, Accept accept, Take take) {
  for (InputState& device : KeptDevices()) {
    if (device.*action == 0 || !accept()) continue;
    device.*action = 0;
    take();
  }
}
template <typename Take>
void TakeEachPress(int32_t InputState::*action, Take take) {
  TakeEachPress(
      action, [] { return true; }, take);
}

bool InitInput();
void PollInput(WindowHandle window);
void ClearPendingInput(bool alsoButton3);
bool ReleaseInput();
