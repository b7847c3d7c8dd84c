// The headless device: the reference rasterizer wrapped so that tests can record every draw and make
// presents fail. The two OpenGL kinds cannot be made here, so the shell falls back to this one.
#include <algorithm>
#include <vector>

#include "platform/headless/headless_internal.h"
#include "platform/soft/soft_device.h"

namespace {

// Passes device calls through kOps to one inner software device, adding records, a draw list and
// forced present failures on the way. Create makes the inner device and hands out kOps, whose
// functions need it until release drops it. The draw list starts empty each frame, cleared from
// the input side, while the present count runs on until the next install.
const DeviceOps* s_Inner = nullptr;
bool s_NoDevice = false;
bool s_Rasterize = true;
bool s_Recording = false;
int s_FailPresents = 0;
int s_PresentCount = 0;
std::vector<DrawRecord> s_Draws;

// Only while recording: naming the slot looks through the game's table.
void Record(bool clear, uint32_t argb, const QuadVertex* quad) {
  if (!s_Recording) return;
  // The state is copied as it stands at the draw, so later texture or blend changes do not alter
  // the record.
  const DeviceState& state = DeviceCurrentState();
  DrawRecord& d =
      s_Draws.emplace_back(DrawRecord{clear, argb, RecordTextureSlot(HeadlessSlots(), state.texture), {}, state});
  if (quad) std::copy(quad, quad + 4, d.quad);
}

const DeviceOps kOps = {
    DeviceKind::Reference,
    [] {
      s_Inner->release();
      // Cleared so that ReleaseLeftover does not release the same device again.
      s_Inner = nullptr;
      HeadlessRecord(RecordKind::Device, "release");
    },
    [] { s_Inner->beginScene(); },
    [] { s_Inner->endScene(); },
    [](uint32_t argb) {
      Record(true, argb, nullptr);
      s_Inner->clear(argb);
    },
    [](bool enable) { s_Inner->setAlphaBlendEnable(enable); },
    [](BlendFactor factor) { s_Inner->setSrcBlend(factor); },
    [](BlendFactor factor) { s_Inner->setDestBlend(factor); },
    [](TextureAlphaOp op) { s_Inner->setTextureAlphaOp(op); },
    [](Texture* texture) { s_Inner->setTexture(texture); },
    [](const QuadVertex quad[4]) {
      Record(false, 0, quad);
      // Without rasterizing only quads are skipped; clears and presents still reach the inner
      // device.
      if (s_Rasterize) s_Inner->drawQuad(quad);
    },
    [] {
      // Counted before the failure check: after HeadlessFailPresents(2), three presents raise the
      // count by 3 and the first two return -1 without reaching the inner device.
      ++s_PresentCount;
      if (s_FailPresents > 0) {
        --s_FailPresents;
        return -1;
      }
      return s_Inner->present();
    },
    [] { return s_Inner->reset(); },
    [](const char* path, uint32_t colourKey, Texture** out) {
      int result = s_Inner->loadTexture(path, colourKey, out);
      // *out is read only on success; a failed load is recorded with a null handle and its result
      // code.
      Texture* loaded = result == 0 ? *out : nullptr;
      HeadlessRecord(RecordKind::Texture, "load", RecordTextureSlot(HeadlessSlots(), loaded), path,
                     result == 0 ? kRecordNoValue : result, loaded);
      return result;
    },
    [](int width, int height) { return s_Inner->createTexture(width, height); },
    [](Texture* texture, const uint32_t* argb, int pitchPixels) { s_Inner->updateTexture(texture, argb, pitchPixels); },
    [](Texture* texture) {
      // The slot is looked up and recorded while the texture still exists.
      HeadlessRecord(RecordKind::Texture, "release", RecordTextureSlot(HeadlessSlots(), texture), "", kRecordNoValue,
                     texture);
      s_Inner->releaseTexture(texture);
    },
    [](const Texture* texture, int* width, int* height) { s_Inner->textureSize(texture, width, height); },
    [](uint32_t* argb) { return s_Inner->readPixels(argb); },
    [](const uint32_t* argb, int width, int height, int pitchPixels) {
      s_Inner->presentImage(argb, width, height, pitchPixels);
    },
};

// A start-up that failed after creating the device never released it.
void ReleaseLeftover() {
  if (s_Inner) s_Inner->release();
  s_Inner = nullptr;
}

const DeviceOps* Create(DeviceKind kind, WindowHandle, bool) {
  // A refused kind returns before the cleanup, so it leaves an existing inner device alone.
  if (kind != DeviceKind::Reference || s_NoDevice) return nullptr;
  ReleaseLeftover();
  s_Inner = CreateSoftDevice(nullptr, nullptr);
  if (!s_Inner) return nullptr;
  HeadlessRecord(RecordKind::Device, "create");
  return &kOps;
}

const DeviceBackend kBackend = {Create};

}  // namespace

const DeviceBackend* HeadlessDeviceBackend() { return &kBackend; }

void HeadlessDeviceInstall(bool noDevice, bool rasterize) {
  // Runs before the reset, so a device left by an earlier run does not carry over into the new
  // install.
  ReleaseLeftover();
  s_NoDevice = noDevice;
  s_Rasterize = rasterize;
  s_Recording = false;
  s_FailPresents = 0;
  s_PresentCount = 0;
  s_Draws.clear();
  s_Draws.reserve(4096);
}

void HeadlessDeviceBeginFrame() { s_Draws.clear(); }

// Turning it off keeps the draws already listed until the next frame starts.
void HeadlessRecordDraws(bool on) { s_Recording = on; }
size_t HeadlessDrawCount() { return s_Draws.size(); }
const DrawRecord& HeadlessDrawAt(size_t index) { return s_Draws[index]; }
int HeadlessPresentCount() { return s_PresentCount; }
// Replaces the failures still pending rather than adding to them; 0 cancels them.
void HeadlessFailPresents(int n) { s_FailPresents = n; }
