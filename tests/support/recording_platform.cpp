/*
 * Replaces the platform's clock, audio, device and window with tables of small functions that
 * touch no hardware and append what they were asked to do to g_Records and g_Draws. Sounds and
 * pictures are addresses inside one char array, so a pointer alone leads back to its index. A test
 * installs services, runs game code that calls through the tables, then reads the lists directly
 * or through Sounds, Texts and DrawsOf. The lists outlive Uninstall and are emptied by the next
 * install of their service.
 */
#include "support/recording_platform.h"

#include <algorithm>

#include "shell/graphics.h"
#include "shell/sound.h"

namespace fake {
namespace {

// Loaded sounds and pictures are tokens: the first ones fill the slots, loads take the rest in turn. A sound
// token remembers its file until it is freed.
constexpr int kSlotTokens = kSoundSlots + kTextureSlots;
// Sounds and pictures share these in a ring: the 257th load gets the first load's address again,
// so a test can tell only the last 256 loads apart.
constexpr int kLoadTokens = 256;
// Only the addresses matter; the bytes are not read here.
char s_Tokens[kSlotTokens + kLoadTokens];
std::string s_Files[kSlotTokens + kLoadTokens];
int s_NextToken = 0;
char* NewToken() { return &s_Tokens[kSlotTokens + s_NextToken++ % kLoadTokens]; }
// The distance from the start of s_Tokens is the index, so s must be a token from that array, not
// null.
std::string& FileOf(const Sound* s) { return s_Files[reinterpret_cast<const char*>(s) - s_Tokens]; }

const RecordSlots kSlots{g_Segments, kSoundSlots, g_Textures, kTextureSlots};

// For records without a slot. A load belongs here too, since its sound is not in a slot yet.
void Keep(RecordKind kind, const char* op, const char* text = "", int64_t value = kRecordNoValue) {
  g_Records.push_back(MakeRecord(kind, op, -1, text, value));
}
// Looks up slot and file at the moment of the call, so it must run before either is cleared.
void KeepSound(const char* op, Sound* s) {
  g_Records.push_back(
      MakeRecord(RecordKind::Sound, op, RecordSoundSlot(kSlots, s), FileOf(s).c_str(), kRecordNoValue, s));
}

// A sleep moves g_Now on at once, so code that waits for a time gets there without real waiting.
const ClockBackend kClock = {
    [] { return g_Now; },
    [](uint32_t ms) { g_Now += ms; },
    [] { return int64_t{0}; },
};

// The entries are positional and must keep the order of AudioBackend's fields.
const AudioBackend kAudio = {
    [] {
      // The attempt is recorded even when it fails; -1 marks the failure.
      Keep(RecordKind::Sound, "open", "", g_AudioOpenFails ? -1 : kRecordNoValue);
      return !g_AudioOpenFails;
    },
    [](const char* path, bool) -> Sound* {
      bool missing = std::find(g_Missing.begin(), g_Missing.end(), path) != g_Missing.end();
      Keep(RecordKind::Sound, "load", path, missing ? -1 : kRecordNoValue);
      if (missing) return nullptr;
      Sound* s = reinterpret_cast<Sound*>(NewToken());
      FileOf(s) = path;
      // The record was made before the token existed, so the handle is added to the last record;
      // nothing may be recorded in between.
      g_Records.back().handle = s;
      return s;
    },
    [](Sound* s) {
      // Recorded first, because the next line clears the file name the record needs.
      KeepSound("free", s);
      FileOf(s).clear();
    },
    [](Sound* s) { KeepSound("play-music", s); },
    [](Sound* s) { KeepSound("play-effect", s); },
    [] { Keep(RecordKind::Sound, "stop-all"); },
    [] { Keep(RecordKind::Sound, "close"); },
};

// State setters record nothing: each clear and quad takes the device state current when it is
// drawn.
const DeviceOps kDevice = {
    DeviceKind::Reference,
    [] {},
    [] {},
    [] {},
    [](uint32_t argb) {
      // Slot -1 marks a clear, so DrawsOf with a real slot leaves it out.
      g_Draws.push_back(DrawRecord{true, argb, -1, {}, DeviceCurrentState()});
    },
    [](bool) {},
    [](BlendFactor) {},
    [](BlendFactor) {},
    [](TextureAlphaOp) {},
    [](Texture*) {},
    [](const QuadVertex q[4]) {
      const DeviceState& state = DeviceCurrentState();
      g_Draws.push_back(
          DrawRecord{false, 0, RecordTextureSlot(kSlots, state.texture), {q[0], q[1], q[2], q[3]}, state});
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

// An error box keeps its caption as the record's op and its message as the text, which is what
// Texts returns.
const WindowBackend kWindow = {
    [](const char*, int, int, int, int) { return true; },
    [] {},
    [] {},
    [](const char*) {},
    [](bool) {},
    [](bool) {},
    [](const char*, const char*) { return 0; },
    [](const char* text, const char* caption) { Keep(RecordKind::Error, caption, text); },
    [](const char* text) { Keep(RecordKind::Debug, "", text); },
};

}  // namespace

void InstallClock() {
  g_Now = 0;
  InstallClockBackend(&kClock);
}

// Audio and window share g_Records and both installs clear it, so install both before the steps to
// be checked.
void InstallAudio() {
  g_Records.clear();
  g_AudioOpenFails = false;
  g_Missing.clear();
  InstallAudioBackend(&kAudio);
}

void InstallDevice() {
  g_Draws.clear();
  InstallDeviceBackend(&kDeviceBackend);
  // Needs the backend installed above.
  DeviceCreate(DeviceKind::Reference, nullptr, true);
}

void InstallWindow() {
  g_Records.clear();
  InstallWindowBackend(&kWindow);
}

// Leaves the window out; a test that wants error boxes also calls InstallWindow.
void Install() {
  InstallClock();
  InstallAudio();
  InstallDevice();
  for (int i = 0; i < kSoundSlots; ++i) {
    g_Segments[i] = reinterpret_cast<Sound*>(&s_Tokens[i]);
    // Null for a slot without a file, which a std::string cannot take, hence the empty name.
    const char* file = SlotFile(i);
    FileOf(g_Segments[i]) = file ? file : "";
  }
  // Offset by kSoundSlots so that no picture shares a sound's address.
  for (int i = 0; i < kTextureSlots; ++i) g_Textures[i] = reinterpret_cast<Texture*>(&s_Tokens[kSoundSlots + i]);
}

void Uninstall() {
  for (Sound*& s : g_Segments) s = nullptr;
  for (Texture*& t : g_Textures) t = nullptr;
  // Released while the device backend is still installed.
  DeviceRelease();
  InstallAudioBackend(nullptr);
  InstallDeviceBackend(nullptr);
  InstallClockBackend(nullptr);
  InstallWindowBackend(nullptr);
  g_OnImage = nullptr;
}

std::vector<std::string> Sounds() {
  std::vector<std::string> out;
  for (const GameRecord& r : g_Records)
    if (r.kind == RecordKind::Sound) out.push_back(RecordText(r));
  return out;
}

// Matches the whole text form, slot and file included.
int Count(const std::string& sound) {
  std::vector<std::string> all = Sounds();
  return static_cast<int>(std::count(all.begin(), all.end(), sound));
}

std::vector<std::string> Texts(RecordKind kind) {
  std::vector<std::string> out;
  for (const GameRecord& r : g_Records)
    if (r.kind == kind) out.push_back(r.text);
  return out;
}

std::vector<DrawRecord> DrawsOf(int slot) {
  std::vector<DrawRecord> out;
  for (const DrawRecord& d : g_Draws)
    if (d.slot == slot) out.push_back(d);
  return out;
}

}  // namespace fake
