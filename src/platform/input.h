// Keyboards as action-mapped devices: buffered events per action (application id, 0x80 down, 0 up).
#pragma once
#include <cstdint>

// One action: its application id and its default key, as a DirectInput-style keyboard scan code
// (0xCB Left, 0xCD Right, 0xC8 Up, 0xD0 Down, 0x2C Z, 0x2D X, 0x2E C, 0x1F S, 0x1C Return, 0x01 Esc, 0x39 Space).
struct ActionBinding {
  int32_t appId;
  uint32_t scanCode;
};

struct InputEvent {
  int32_t appId;
  int32_t data;  // 0x80 pressed, 0 released
};

enum : int { INPUT_MAX_DEVICES = 10, INPUT_BUFFER_EVENTS = 100 };

// Maps the bindings onto every attached keyboard. Returns the number of devices (0..10), or -1 when the
// input system cannot be opened at all.
int InputOpen(const ActionBinding* bindings, int count);
// The frame's keyboard-state read; false skips the frame.
bool InputBeginFrame();
// Takes the oldest buffered event of a device; false when there is none.
bool InputReadEvent(int device, InputEvent* out);
void InputClose();
