// The eleven actions, their default keys, and the per-frame drain of every device's buffered events.
#include "shell/input.h"

#include "platform/debug.h"
#include "platform/input.h"
#include "shell/global_registry.h"

PELLOX_RECORDS(InputState[kMaxInputDevices], g_Input, kInputStateFields);
PELLOX_GLOBAL(int32_t, g_InputDeviceCount, 0);

namespace {

// Application id and default key (keyboard scan code) of each action, in the action table's order.
constexpr ActionBinding g_Actions[] = {
    {3, 0xCB},   // LEFT: Left arrow
    {4, 0xCD},   // RIGHT: Right arrow
    {1, 0xC8},   // UP: Up arrow
    {2, 0xD0},   // DOWN: Down arrow
    {5, 0x2C},   // BUTTON_1: Z
    {6, 0x2D},   // BUTTON_2: X
    {7, 0x2E},   // BUTTON_3: C
    {8, 0x1F},   // BUTTON_4: S
    {9, 0x1C},   // START: Return
    {10, 0x01},  // END: Esc
    {11, 0x39},  // SPACE: Space
};

int32_t* FieldOf(InputState& s, int32_t appId) {
  switch (appId) {
    case 1:
      return &s.UP;
    case 2:
      return &s.DOWN;
    case 3:
      return &s.LEFT;
    case 4:
      return &s.RIGHT;
    case 5:
      return &s.BUTTON_1;
    case 6:
      return &s.BUTTON_2;
    case 7:
      return &s.BUTTON_3;
    case 8:
      return &s.BUTTON_4;
    case 9:
      return &s.START;
    case 10:
      return &s.END;
    case 11:
      return &s.SPACE;
    default:
      return nullptr;
  }
}

}  // namespace

bool InitInput() {
  int devices = InputOpen(g_Actions, static_cast<int>(sizeof g_Actions / sizeof g_Actions[0]));
  if (devices < 0) {
    PlatformDebugOutput("DirectInput8Create Error\n");
    return true;
  }
  g_InputDeviceCount = devices > kMaxInputDevices ? kMaxInputDevices : devices;
  return true;
}

void PollInput(WindowHandle) {
  std::span<InputState> devices = KeptDevices();
  for (size_t i = 0; i < devices.size(); ++i) {
    InputEvent ev;
    while (InputReadEvent(static_cast<int>(i), &ev)) {
      if (int32_t* field = FieldOf(devices[i], ev.appId)) *field = ev.data;
    }
  }
}

bool AnyDeviceHolds(int32_t InputState::*action) {
  for (const InputState& device : KeptDevices())
    if (device.*action != 0) return true;
  return false;
}

void ClearPendingInput(bool alsoButton3) {
  for (InputState& device : KeptDevices()) {
    device.BUTTON_1 = 0;
    device.BUTTON_2 = 0;
    device.START = 0;
    device.END = 0;
    if (alsoButton3) device.BUTTON_3 = 0;
  }
}

bool ReleaseInput() {
  InputClose();
  return true;
}
