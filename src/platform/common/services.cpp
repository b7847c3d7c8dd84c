// Forwards each service call to the backend installed at start-up.
#include <cstdio>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/device.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/movie.h"
#include "platform/msgbox.h"
#include "platform/text.h"

// Each service pointer stays null until its backend is installed, and the wrappers below test it
// on every call: commands then do nothing and queries give a fixed answer. Installing only stores
// the pointer, so a backend must outlive its use. The device takes two steps: s_DeviceBackend
// creates it, and s_Device holds its operations from DeviceCreate until DeviceRelease.
const WindowBackend* g_PlatformWindow = nullptr;  // also read by message_queue.cpp
static const ClockBackend* s_Clock = nullptr;
static const DeviceBackend* s_DeviceBackend = nullptr;
static const DeviceOps* s_Device = nullptr;
static const InputBackend* s_Input = nullptr;
static const AudioBackend* s_Audio = nullptr;
static const MovieBackend* s_Movie = nullptr;
static const FileBackend* s_Files = nullptr;
// The last values given to the setters, recorded even while there is no device. DeviceCreate puts
// these same starting values back, so change both places together.
static DeviceState s_State = {false, BLEND_ONE, BLEND_ZERO, ALPHAOP_SELECT_TEXTURE, nullptr};

// The reference is to the live record, which later setters change; to restore a state afterwards,
// keep a copy of it.
const DeviceState& DeviceCurrentState() { return s_State; }
// Goes through the setters, so that the record and the device change together.
void DeviceApplyState(const DeviceState& state) {
  DeviceSetAlphaBlendEnable(state.alphaBlend);
  DeviceSetSrcBlend(state.srcBlend);
  DeviceSetDestBlend(state.destBlend);
  DeviceSetTextureAlphaOp(state.alphaOp);
  DeviceSetTexture(state.texture);
}

void InstallWindowBackend(const WindowBackend* backend) { g_PlatformWindow = backend; }
void InstallClockBackend(const ClockBackend* backend) { s_Clock = backend; }
// Takes effect at the next DeviceCreate; a device already in use keeps its own operations.
void InstallDeviceBackend(const DeviceBackend* backend) { s_DeviceBackend = backend; }
void InstallInputBackend(const InputBackend* backend) { s_Input = backend; }
void InstallAudioBackend(const AudioBackend* backend) { s_Audio = backend; }
void InstallMovieBackend(const MovieBackend* backend) { s_Movie = backend; }
void InstallFileBackend(const FileBackend* backend) { s_Files = backend; }

// Clock

uint32_t PlatformTimeMs() { return s_Clock ? s_Clock->timeMs() : 0; }
void PlatformSleep(uint32_t ms) {
  if (s_Clock) s_Clock->sleep(ms);
}
int64_t PlatformCalendarSeconds() { return s_Clock ? s_Clock->calendarSeconds() : 0; }

// Debugger output and message boxes: Shift-JIS in, UTF-8 to the backend.

void PlatformDebugOutput(const char* sjisText) {
  // Text can grow on the way to UTF-8: a half-width kana goes from one byte to three, so 2048
  // bytes hold 682 of them and the terminator.
  char utf8[2048];
  SjisToUtf8(sjisText, utf8, sizeof utf8);
  // The backend may leave debugOutput null; then, as before any window backend is installed, the
  // text goes to stderr.
  if (g_PlatformWindow && g_PlatformWindow->debugOutput)
    g_PlatformWindow->debugOutput(utf8);
  else
    std::fputs(utf8, stderr);
}

// The window handle is ignored. Callers must be ready for ANSWER_NONE, which comes back without
// asking when there is no window backend.
int PlatformAskYesNo(WindowHandle, const char* sjisText, const char* sjisCaption) {
  if (!g_PlatformWindow) return ANSWER_NONE;
  char text[1024], caption[256];
  SjisToUtf8(sjisText, text, sizeof text);
  SjisToUtf8(sjisCaption, caption, sizeof caption);
  return g_PlatformWindow->askYesNo(text, caption);
}

void PlatformShowErrorBox(WindowHandle, const char* sjisText, const char* sjisCaption) {
  if (!g_PlatformWindow) return;
  char text[1024], caption[256];
  SjisToUtf8(sjisText, text, sizeof text);
  SjisToUtf8(sjisCaption, caption, sizeof caption);
  g_PlatformWindow->errorBox(text, caption);
}

// Device

bool DeviceCreate(DeviceKind kind, WindowHandle window, bool windowed) {
  if (!s_DeviceBackend) return false;
  const DeviceOps* ops = s_DeviceBackend->create(kind, window, windowed);
  if (!ops) return false;
  s_Device = ops;
  // Only the record is reset and no setter is called, so it is true only of a device that starts
  // out in these states.
  s_State = DeviceState{false, BLEND_ONE, BLEND_ZERO, ALPHAOP_SELECT_TEXTURE, nullptr};
  return true;
}
bool DeviceExists() { return s_Device != nullptr; }
// Reference is also the answer when there is no device; DeviceExists tells the two apart.
DeviceKind DeviceCurrentKind() { return s_Device ? s_Device->kind : DeviceKind::Reference; }
void DeviceRelease() {
  if (!s_Device) return;
  s_Device->release();
  // From here on drawing calls do nothing, and texture calls no longer reach the backend. s_State
  // keeps its values until the next DeviceCreate.
  s_Device = nullptr;
}
void DeviceBeginScene() {
  if (s_Device) s_Device->beginScene();
}
void DeviceEndScene() {
  if (s_Device) s_Device->endScene();
}
void DeviceClear(uint32_t argb) {
  if (s_Device) s_Device->clear(argb);
}
void DeviceSetAlphaBlendEnable(bool enable) {
  s_State.alphaBlend = enable;
  if (s_Device) s_Device->setAlphaBlendEnable(enable);
}
void DeviceSetSrcBlend(BlendFactor factor) {
  s_State.srcBlend = factor;
  if (s_Device) s_Device->setSrcBlend(factor);
}
void DeviceSetDestBlend(BlendFactor factor) {
  s_State.destBlend = factor;
  if (s_Device) s_Device->setDestBlend(factor);
}
void DeviceSetTextureAlphaOp(TextureAlphaOp op) {
  s_State.alphaOp = op;
  if (s_Device) s_Device->setTextureAlphaOp(op);
}
void DeviceSetTexture(Texture* texture) {
  s_State.texture = texture;
  if (s_Device) s_Device->setTexture(texture);
}
void DeviceDrawQuad(const QuadVertex quad[4]) {
  if (s_Device) s_Device->drawQuad(quad);
}
// Without a device the result is -1, as it is for DeviceReset and DeviceLoadTexture; any other
// value is the backend's own.
int DevicePresent() { return s_Device ? s_Device->present() : -1; }
int DeviceReset() { return s_Device ? s_Device->reset() : -1; }
int DeviceLoadTexture(const char* path, uint32_t colourKey, Texture** out) {
  return s_Device ? s_Device->loadTexture(path, colourKey, out) : -1;
}
Texture* DeviceCreateTexture(int width, int height) {
  return s_Device ? s_Device->createTexture(width, height) : nullptr;
}
void DeviceUpdateTexture(Texture* texture, const uint32_t* argb, int pitchPixels) {
  if (s_Device && texture) s_Device->updateTexture(texture, argb, pitchPixels);
}
void DeviceReleaseTexture(Texture* texture) {
  // Keeps the record from pointing at a released texture, which DeviceApplyState would otherwise
  // bind again. A copy of the state taken earlier still holds the old pointer.
  if (s_State.texture == texture) s_State.texture = nullptr;
  if (s_Device && texture) s_Device->releaseTexture(texture);
}
void DeviceTextureSize(const Texture* texture, int* width, int* height) {
  *width = *height = 0;
  // Both sizes were zeroed first, so a null texture or a missing device reads as 0 by 0.
  if (s_Device && texture) s_Device->textureSize(texture, width, height);
}
bool DeviceReadPixels(uint32_t* argb) { return s_Device && s_Device->readPixels(argb); }
void DevicePresentImage(const uint32_t* argb, int width, int height, int pitchPixels) {
  if (s_Device) s_Device->presentImage(argb, width, height, pitchPixels);
}

// Input

int InputOpen(const ActionBinding* bindings, int count) { return s_Input ? s_Input->open(bindings, count) : -1; }
// With no input backend the frame still counts as begun, although InputOpen reports -1.
bool InputBeginFrame() { return s_Input ? s_Input->beginFrame() : true; }
bool InputReadEvent(int device, InputEvent* out) { return s_Input && s_Input->readEvent(device, out); }
void InputClose() {
  if (s_Input) s_Input->close();
}

// Audio

bool AudioOpen() { return s_Audio ? s_Audio->open() : true; }
// A null result needs no check before AudioPlayMusic, AudioPlayEffect or AudioFree, which all
// ignore it.
Sound* AudioLoad(const char* path, bool isMidi) { return s_Audio ? s_Audio->load(path, isMidi) : nullptr; }
void AudioFree(Sound* sound) {
  if (s_Audio && sound) s_Audio->free(sound);
}
void AudioPlayMusic(Sound* sound) {
  if (s_Audio && sound) s_Audio->playMusic(sound);
}
void AudioPlayEffect(Sound* sound) {
  if (s_Audio && sound) s_Audio->playEffect(sound);
}
void AudioStopAll() {
  if (s_Audio) s_Audio->stopAll();
}
int AudioQueueStream(const int16_t* pcm, int frames) {
  // queueStream is optional in a backend; lacking it gives the same -1 as having no audio at all.
  return s_Audio && s_Audio->queueStream ? s_Audio->queueStream(pcm, frames) : -1;
}
void AudioClose() {
  if (s_Audio) s_Audio->close();
}

// Movie

Movie* MovieOpen(const char* path) { return s_Movie ? s_Movie->open(path) : nullptr; }
void MovieRun(Movie* movie) {
  if (s_Movie && movie) s_Movie->run(movie);
}
void MovieStop(Movie* movie) {
  if (s_Movie && movie) s_Movie->stop(movie);
}
void MovieSetVisible(Movie* movie, bool visible) {
  if (s_Movie && movie) s_Movie->setVisible(movie, visible);
}
// When there is no backend or no movie the result is false and code is left unwritten.
bool MovieGetEvent(Movie* movie, int32_t* code) { return s_Movie && movie && s_Movie->getEvent(movie, code); }
void MovieRelease(Movie* movie) {
  if (s_Movie && movie) s_Movie->release(movie);
}

// Files

bool PlatformWriteFileAtomic(const char* path, const void* data, size_t size) {
  // Unlike the other services, this one still does its work with no backend, through the POSIX
  // writer.
  return s_Files ? s_Files->writeAtomic(path, data, size) : WriteFileAtomicPosix(path, data, size);
}
