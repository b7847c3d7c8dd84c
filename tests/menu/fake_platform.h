// Small stand-ins for the platform, for tests that call the scene steps directly: a settable clock, a log
// of sound calls by slot, and a record of the quads drawn with the slot of their texture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "shell/graphics.h"
#include "shell/sound.h"
#include "support/slot_lookup.h"

namespace fake {

inline uint32_t g_Now = 0;
inline uint32_t NowMs() { return g_Now; }
inline void NoSleep(uint32_t) {}
inline int64_t NoCalendar() { return 0; }
inline const ClockBackend kClock = {NowMs, NoSleep, NoCalendar};

// Loaded sounds and pictures are tokens; a call is told by the slot that holds its token.
inline char g_Tokens[256];
inline int g_TokenCount = 0;
inline char* NewToken() { return &g_Tokens[g_TokenCount++ % 256]; }

inline std::vector<std::string> g_Sounds;  // "music 26", "effect 9", "stop"
inline bool AudioOpenOk() { return true; }
inline Sound* AudioLoadToken(const char*, bool) { return reinterpret_cast<Sound*>(NewToken()); }
inline void AudioFreeNone(Sound*) {}
inline void AudioMusic(Sound* s) { g_Sounds.push_back("music " + std::to_string(SoundSlot(s))); }
inline void AudioEffect(Sound* s) { g_Sounds.push_back("effect " + std::to_string(SoundSlot(s))); }
inline void AudioStop() { g_Sounds.push_back("stop"); }
inline void AudioCloseNone() {}
inline const AudioBackend kAudio = {AudioOpenOk, AudioLoadToken, AudioFreeNone, AudioMusic,
                                    AudioEffect, AudioStop,      AudioCloseNone};

struct Draw {
  int slot;
  QuadVertex quad[4];
  bool additive;
};
inline std::vector<Draw> g_Draws;
inline Texture* g_Bound = nullptr;
inline bool g_Additive = false;

inline void Nothing() {}
inline void NoClear(uint32_t) {}
inline void NoFlag(bool) {}
inline void NoFactor(BlendFactor) {}
inline void DestFactor(BlendFactor f) { g_Additive = f == BLEND_ONE; }
inline void NoOp(TextureAlphaOp) {}
inline void Bind(Texture* t) { g_Bound = t; }
inline void RecordQuad(const QuadVertex q[4]) {
  Draw d{TextureSlot(g_Bound), {q[0], q[1], q[2], q[3]}, g_Additive};
  g_Draws.push_back(d);
}
inline int Zero() { return 0; }
inline int LoadToken(const char*, uint32_t, Texture** out) {
  *out = reinterpret_cast<Texture*>(NewToken());
  return 0;
}
inline Texture* NoCreate(int, int) { return nullptr; }
inline void NoUpdate(Texture*, const uint32_t*, int) {}
inline void NoRelease(Texture*) {}
inline void NoSize(const Texture*, int* w, int* h) { *w = *h = 0; }
inline bool NoRead(uint32_t*) { return false; }
inline void NoImage(const uint32_t*, int, int, int) {}
inline const DeviceOps kDevice = {DeviceKind::Reference,
                                  Nothing,
                                  Nothing,
                                  Nothing,
                                  NoClear,
                                  NoFlag,
                                  NoFactor,
                                  DestFactor,
                                  NoOp,
                                  Bind,
                                  RecordQuad,
                                  Zero,
                                  Zero,
                                  LoadToken,
                                  NoCreate,
                                  NoUpdate,
                                  NoRelease,
                                  NoSize,
                                  NoRead,
                                  NoImage};
inline const DeviceOps* CreateDevice(DeviceKind, WindowHandle, bool) { return &kDevice; }
inline const DeviceBackend kDeviceBackend = {CreateDevice};

// Installs the fakes and fills every sound and texture slot with a token.
inline void Install() {
  InstallClockBackend(&kClock);
  InstallAudioBackend(&kAudio);
  InstallDeviceBackend(&kDeviceBackend);
  DeviceCreate(DeviceKind::Reference, nullptr, true);
  for (Sound*& s : g_Segments) s = reinterpret_cast<Sound*>(NewToken());
  for (Texture*& t : g_Textures) t = reinterpret_cast<Texture*>(NewToken());
  g_Sounds.clear();
  g_Draws.clear();
}

// Empties the slots again, so a later game in the same process never frees a token.
inline void Uninstall() {
  for (Sound*& s : g_Segments) s = nullptr;
  for (Texture*& t : g_Textures) t = nullptr;
  DeviceRelease();
  InstallAudioBackend(nullptr);
  InstallDeviceBackend(nullptr);
  InstallClockBackend(nullptr);
}

// The draws of one texture slot, in order.
inline std::vector<Draw> DrawsOf(int slot) {
  std::vector<Draw> out;
  for (const Draw& d : g_Draws)
    if (d.slot == slot) out.push_back(d);
  return out;
}

}  // namespace fake
