// What a backend supplies for each service, and how it is installed. Only platform code and the programs'
// entry points (the real main, the headless runner, tests) include this.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/device.h"
#include "platform/input.h"
#include "platform/window.h"

struct Sound;
struct Movie;

// The native side of the window; the message queue itself is common code (common/message_queue.cpp).
struct WindowBackend {
  bool (*createNative)(const char* utf8Title, int x, int y, int width, int height);
  void (*destroyNative)();
  void (*show)();
  void (*setTitle)(const char* utf8Title);
  void (*setCursorVisible)(bool visible);
  // Turns native events into queued messages (PlatformPostMessage) and input events.
  // With wait, blocks until at least one message is queued.
  void (*pumpEvents)(bool wait);
  int (*askYesNo)(const char* utf8Text, const char* utf8Caption);
  void (*errorBox)(const char* utf8Text, const char* utf8Caption);
  void (*debugOutput)(const char* utf8Text);
};

struct ClockBackend {
  uint32_t (*timeMs)();
  void (*sleep)(uint32_t ms);
  int64_t (*calendarSeconds)();
};

// One created device. Every member is set.
struct DeviceOps {
  DeviceKind kind;
  void (*release)();
  void (*beginScene)();
  void (*endScene)();
  void (*clear)(uint32_t argb);
  void (*setAlphaBlendEnable)(bool enable);
  void (*setSrcBlend)(BlendFactor factor);
  void (*setDestBlend)(BlendFactor factor);
  void (*setTextureAlphaOp)(TextureAlphaOp op);
  void (*setTexture)(Texture* texture);
  void (*drawQuad)(const QuadVertex quad[4]);
  int (*present)();
  int (*reset)();
  int (*loadTexture)(const char* path, uint32_t colourKey, Texture** out);
  Texture* (*createTexture)(int width, int height);
  void (*updateTexture)(Texture* texture, const uint32_t* argb, int pitchPixels);
  void (*releaseTexture)(Texture* texture);
  void (*textureSize)(const Texture* texture, int* width, int* height);
  bool (*readPixels)(uint32_t* argb);
  void (*presentImage)(const uint32_t* argb, int width, int height, int pitchPixels);
};

struct DeviceBackend {
  // The device of that kind, or null when it cannot be made here.
  const DeviceOps* (*create)(DeviceKind kind, WindowHandle window, bool windowed);
};

struct InputBackend {
  int (*open)(const ActionBinding* bindings, int count);
  bool (*beginFrame)();
  bool (*readEvent)(int device, InputEvent* out);
  void (*close)();
};

struct AudioBackend {
  bool (*open)();
  Sound* (*load)(const char* path, bool isMidi);
  void (*free)(Sound* sound);
  void (*playMusic)(Sound* sound);
  void (*playEffect)(Sound* sound);
  void (*stopAll)();
  void (*close)();
  int (*queueStream)(const int16_t* pcm, int frames);  // may be null: nothing can be heard
};

struct MovieBackend {
  Movie* (*open)(const char* path);
  void (*run)(Movie* movie);
  void (*stop)(Movie* movie);
  void (*setVisible)(Movie* movie, bool visible);
  bool (*getEvent)(Movie* movie, int32_t* code);
  void (*release)(Movie* movie);
};

struct FileBackend {
  bool (*writeAtomic)(const char* path, const void* data, size_t size);
};

void InstallWindowBackend(const WindowBackend* backend);
void InstallClockBackend(const ClockBackend* backend);
void InstallDeviceBackend(const DeviceBackend* backend);
void InstallInputBackend(const InputBackend* backend);
void InstallAudioBackend(const AudioBackend* backend);
void InstallMovieBackend(const MovieBackend* backend);
void InstallFileBackend(const FileBackend* backend);

// The plain file writer (exclusive temporary file, checked writes, fsync, rename, folder fsync), for backends
// to use or wrap.
bool WriteFileAtomicPosix(const char* path, const void* data, size_t size);

// Every service at once, for the real game (sdl/) and for tests and the headless runner (headless/).
void InstallSdlBackend();
// After the game has returned: closes what a start-up cut short left open, so the process ends cleanly.
// Harmless after the game's own shut-down.
void EndSdlBackend();

// The drawing state the game last set, tracked by the common forwarders (the font draws with its own
// state and puts this one back).
struct DeviceState {
  bool alphaBlend;
  BlendFactor srcBlend, destBlend;
  TextureAlphaOp alphaOp;
  Texture* texture;
};
const DeviceState& DeviceCurrentState();
void DeviceApplyState(const DeviceState& state);

// Backends of one service that more than one installer uses.
const AudioBackend* SdlMixerAudioBackend();  // sdl/audio_mixer.cpp
const MovieBackend* FfmpegMovieBackend();    // common/movie_loader.cpp, FFmpeg loaded on first use
// Where that backend loads its module from: the program's own folder unless set. For the build's tests and tools,
// which lie outside the game folder.
void SetMovieModuleFolder(const char* folder);

// The game's window while it exists, for backends that post messages to it; null otherwise.
WindowHandle PlatformCurrentWindow();
