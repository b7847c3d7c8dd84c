#include "support/recording_platform.h"

#include "shell/graphics.h"
#include "shell/sound.h"
#include "support/slot_lookup.h"

namespace fake {
namespace {

// Loaded sounds and pictures are tokens: the first ones fill the slots, loads take the rest in turn.
constexpr int kSlotTokens = SOUND_SLOTS + TEXTURE_SLOTS;
char s_Tokens[kSlotTokens + 256];
int s_NextToken = 0;
char* NewToken() { return &s_Tokens[kSlotTokens + s_NextToken++ % 256]; }

const ClockBackend kClock = {
    [] { return g_Now; },
    [](uint32_t ms) { g_Now += ms; },
    [] { return int64_t{0}; },
};

const AudioBackend kAudio = {
    [] { return true; },
    [](const char*, bool) { return reinterpret_cast<Sound*>(NewToken()); },
    [](Sound*) {},
    [](Sound* s) { g_Sounds.push_back("music " + std::to_string(SoundSlot(s))); },
    [](Sound* s) { g_Sounds.push_back("effect " + std::to_string(SoundSlot(s))); },
    [] { g_Sounds.push_back("stop"); },
    [] {},
};

Texture* s_Bound = nullptr;
bool s_Additive = false;
const DeviceOps kDevice = {
    DeviceKind::Reference,
    [] {},
    [] {},
    [] {},
    [](uint32_t) {},
    [](bool) {},
    [](BlendFactor) {},
    [](BlendFactor f) { s_Additive = f == BLEND_ONE; },
    [](TextureAlphaOp) {},
    [](Texture* t) { s_Bound = t; },
    [](const QuadVertex q[4]) {
      g_Draws.push_back(Draw{TextureSlot(s_Bound), {q[0], q[1], q[2], q[3]}, s_Additive});
    },
    [] { return 0; },
    [] { return 0; },
    [](const char*, uint32_t, Texture** out) {
      *out = reinterpret_cast<Texture*>(NewToken());
      return 0;
    },
    [](int, int) { return static_cast<Texture*>(nullptr); },
    [](Texture*, const uint32_t*, int) {},
    [](Texture*) {},
    [](const Texture*, int* w, int* h) { *w = *h = 0; },
    [](uint32_t*) { return false; },
    [](const uint32_t* argb, int width, int height, int pitch) {
      if (g_OnImage) g_OnImage(argb, width, height, pitch);
    },
};
const DeviceBackend kDeviceBackend = {[](DeviceKind, WindowHandle, bool) { return &kDevice; }};

const WindowBackend kWindow = {
    [](const char*, int, int, int, int) { return true; },
    [] {},
    [] {},
    [](const char*) {},
    [](bool) {},
    [](bool) {},
    [](const char*, const char*) { return 0; },
    [](const char* text, const char*) { g_Errors.push_back(text); },
    [](const char* text) { g_Debug.push_back(text); },
};

}  // namespace

void InstallClock() {
  g_Now = 0;
  InstallClockBackend(&kClock);
}

void InstallAudio() {
  g_Sounds.clear();
  InstallAudioBackend(&kAudio);
}

void InstallDevice() {
  g_Draws.clear();
  s_Bound = nullptr;
  s_Additive = false;
  InstallDeviceBackend(&kDeviceBackend);
  DeviceCreate(DeviceKind::Reference, nullptr, true);
}

void InstallWindow() {
  g_Errors.clear();
  g_Debug.clear();
  InstallWindowBackend(&kWindow);
}

void Install() {
  InstallClock();
  InstallAudio();
  InstallDevice();
  for (int i = 0; i < SOUND_SLOTS; ++i) g_Segments[i] = reinterpret_cast<Sound*>(&s_Tokens[i]);
  for (int i = 0; i < TEXTURE_SLOTS; ++i) g_Textures[i] = reinterpret_cast<Texture*>(&s_Tokens[SOUND_SLOTS + i]);
}

void Uninstall() {
  for (Sound*& s : g_Segments) s = nullptr;
  for (Texture*& t : g_Textures) t = nullptr;
  DeviceRelease();
  InstallAudioBackend(nullptr);
  InstallDeviceBackend(nullptr);
  InstallClockBackend(nullptr);
  InstallWindowBackend(nullptr);
  g_OnImage = nullptr;
}

std::vector<Draw> DrawsOf(int slot) {
  std::vector<Draw> out;
  for (const Draw& d : g_Draws)
    if (d.slot == slot) out.push_back(d);
  return out;
}

int Count(const std::string& sound) {
  int n = 0;
  for (const std::string& s : g_Sounds) n += s == sound;
  return n;
}

}  // namespace fake
