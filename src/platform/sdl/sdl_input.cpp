// The keyboard as one action-mapped device: each bound key's presses and releases buffered as action events.
#include "platform/sdl/sdl_internal.h"

namespace {

// DirectInput-style keyboard scan codes of the keys the game binds, and their SDL names.
struct ScanCodeName {
  uint32_t scanCode;
  SDL_Scancode sdl;
};
constexpr ScanCodeName kScanCodes[] = {
    {0x01, SDL_SCANCODE_ESCAPE}, {0x1C, SDL_SCANCODE_RETURN}, {0x1F, SDL_SCANCODE_S},     {0x2C, SDL_SCANCODE_Z},
    {0x2D, SDL_SCANCODE_X},      {0x2E, SDL_SCANCODE_C},      {0x39, SDL_SCANCODE_SPACE}, {0xC8, SDL_SCANCODE_UP},
    {0xCB, SDL_SCANCODE_LEFT},   {0xCD, SDL_SCANCODE_RIGHT},  {0xD0, SDL_SCANCODE_DOWN},
};

constexpr int kNoAction = -1;
int32_t s_ActionOfKey[SDL_NUM_SCANCODES];
bool s_Open = false;

// Oldest events kept; once full, newer ones are lost, as with a device buffer that overflows.
InputEvent s_Buffer[INPUT_BUFFER_EVENTS];
int s_Head = 0;
int s_Count = 0;

int Open(const ActionBinding* bindings, int count) {
  for (int32_t& a : s_ActionOfKey) a = kNoAction;
  for (int i = 0; i < count; ++i)
    for (const ScanCodeName& k : kScanCodes)
      if (k.scanCode == bindings[i].scanCode) s_ActionOfKey[k.sdl] = bindings[i].appId;
  s_Head = s_Count = 0;
  s_Open = true;
  return 1;
}

bool BeginFrame() { return true; }

bool ReadEvent(int device, InputEvent* out) {
  if (device != 0 || s_Count == 0) return false;
  *out = s_Buffer[s_Head];
  s_Head = (s_Head + 1) % INPUT_BUFFER_EVENTS;
  --s_Count;
  return true;
}

void Close() {
  s_Open = false;
  s_Head = s_Count = 0;
}

constexpr InputBackend kInputBackend = {Open, BeginFrame, ReadEvent, Close};

}  // namespace

void SdlInputKey(SDL_Scancode scancode, bool down, bool repeat) {
  if (!s_Open || repeat || scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
  int32_t appId = s_ActionOfKey[scancode];
  if (appId == kNoAction || s_Count == INPUT_BUFFER_EVENTS) return;
  s_Buffer[(s_Head + s_Count) % INPUT_BUFFER_EVENTS] = InputEvent{appId, down ? 0x80 : 0};
  ++s_Count;
}

const InputBackend* SdlInputBackend() { return &kInputBackend; }
