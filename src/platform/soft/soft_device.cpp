// The reference device's operations: state, textures, recording draws and presenting.
// Draws are set up at once but drawn later, all together, when the frame is needed (end of scene, present,
// read-back) or a texture they sample is about to change.
#include "platform/soft/soft_device.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "platform/common/image.h"
#include "platform/soft/soft_pool.h"
#include "platform/soft/soft_raster.h"

namespace {

using soft::Command;
using soft::SoftTexture;

// Record flushes as soon as the array is full, so s_Commands[s_CommandCount] is a free slot
// whenever a new draw is set up.
constexpr int kMaxCommands = 4096;
// Below this many pixels a frame is drawn on the calling thread: waking helpers would cost more.
constexpr int64_t kParallelCost = 100000;
constexpr int kMaxThreads = 16;
constexpr int kMaxTextureSide = 16384;

uint32_t s_Back[SCREEN_WIDTH * SCREEN_HEIGHT];
uint32_t s_Front[SCREEN_WIDTH * SCREEN_HEIGHT];
Command s_Commands[kMaxCommands];
int s_CommandCount = 0;
// Sum of the clipped pixel areas of the recorded commands. A clear counts a quarter: 640 * 480 / 4
// = 76800, so a lone clear stays below kParallelCost.
int64_t s_PendingCost = 0;
uint64_t s_Epoch = 1;  // advances with every flush; a texture sampled since the last one has lastUse == s_Epoch

soft::RenderState s_State;
SoftTexture* s_Textures = nullptr;  // every live texture, so releasing the device frees them
bool s_FastPaths = true;
int s_WantedThreads = 0;
bool s_PoolReady = false;

void (*s_PresentSink)(const uint32_t*, int, int) = nullptr;
void (*s_PresentImageSink)(const uint32_t*, int, int, int) = nullptr;

SoftTexture* FromHandle(Texture* t) { return reinterpret_cast<SoftTexture*>(t); }
const SoftTexture* FromHandle(const Texture* t) { return reinterpret_cast<const SoftTexture*>(t); }
Texture* ToHandle(SoftTexture* t) { return reinterpret_cast<Texture*>(t); }

// Zero or a negative count means one thread per core. hardware_concurrency may return 0 when it
// can't tell, hence the lower bound of 1.
int ThreadsFor(int wanted) {
  if (wanted > 0) return std::min(wanted, kMaxThreads);
  return std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxThreads);
}

void Flush() {
  if (s_CommandCount == 0) return;
  if (s_PendingCost >= kParallelCost && ThreadsFor(s_WantedThreads) > 1) {
    if (!s_PoolReady) {
      soft::PoolSetThreads(ThreadsFor(s_WantedThreads));
      s_PoolReady = true;
    }
    soft::PoolDraw(s_Commands, s_CommandCount, s_Back);
  } else {
    soft::DrawBand(s_Commands, s_CommandCount, s_Back, 0, SCREEN_HEIGHT);
  }
  s_CommandCount = 0;
  s_PendingCost = 0;
  // Makes every texture's lastUse stale at once, without walking the list.
  ++s_Epoch;
}

// Recorded commands point straight at a texture's texels, so they must be drawn before those
// texels change or are freed. Clear drops commands without advancing the epoch, so this may flush
// for a discarded draw, which costs only time.
void FlushIfSampled(const SoftTexture* t) {
  if (s_CommandCount > 0 && t->lastUse == s_Epoch) Flush();
}

// c must be the slot at s_CommandCount, already filled in. Its cost is added first because a flush
// here zeroes the sum.
void Record(Command* c) {
  s_PendingCost += soft::CommandCost(*c);
  if (++s_CommandCount == kMaxCommands) Flush();
}

// Takes ownership of texels only on success; when it returns null the caller still has to free
// them.
SoftTexture* NewTexture(int width, int height, uint32_t* texels) {
  auto* t = new (std::nothrow) SoftTexture;
  if (!t) return nullptr;
  t->width = width;
  t->height = height;
  t->texels = texels;
  t->next = s_Textures;
  if (s_Textures) s_Textures->prev = t;
  s_Textures = t;
  return t;
}

void FreeTexture(SoftTexture* t) {
  if (t->prev) t->prev->next = t->next;
  if (t->next) t->next->prev = t->prev;
  if (s_Textures == t) s_Textures = t->next;
  // Otherwise the next DrawQuad would read a freed texture. With null, SetupQuad samples a single
  // white texel instead.
  if (s_State.texture == t) s_State.texture = nullptr;
  std::free(t->texels);
  delete t;
}

// Pending commands are dropped before the textures go, since they point into the texels. The
// thread count, the pool and the fast-path switch are kept.
void ResetDevice() {
  s_CommandCount = 0;
  s_PendingCost = 0;
  ++s_Epoch;
  while (s_Textures) FreeTexture(s_Textures);
  s_State = soft::RenderState{};
  std::fill(std::begin(s_Back), std::end(s_Back), 0xFF000000u);
  std::fill(std::begin(s_Front), std::end(s_Front), 0xFF000000u);
}

void Release() {
  ResetDevice();
  s_PresentSink = nullptr;
  s_PresentImageSink = nullptr;
}

void BeginScene() {}
void EndScene() { Flush(); }

void Clear(uint32_t argb) {
  // A clear hides every draw before it.
  s_CommandCount = 0;
  s_PendingCost = 0;
  soft::SetupClear(argb, &s_Commands[0]);
  Record(&s_Commands[0]);
}

void SetAlphaBlendEnable(bool enable) { s_State.alphaBlend = enable; }
void SetSrcBlend(BlendFactor f) { s_State.srcBlend = f; }
void SetDestBlend(BlendFactor f) { s_State.destBlend = f; }
void SetTextureAlphaOp(TextureAlphaOp op) { s_State.alphaOp = op; }
void SetTexture(Texture* t) { s_State.texture = FromHandle(t); }

void DrawQuad(const QuadVertex quad[4]) {
  Command* c = &s_Commands[s_CommandCount];
  // Set up directly in the free slot. On false the count hasn't moved, so the next draw reuses it.
  if (!soft::SetupQuad(quad, s_State, s_FastPaths, c)) return;
  // Marked before Record, which may flush and advance the epoch; marked later, the texture would
  // seem sampled by commands not yet recorded.
  if (s_State.texture) const_cast<SoftTexture*>(s_State.texture)->lastUse = s_Epoch;
  Record(c);
}

int Present() {
  Flush();
  // Copied, not swapped, so the back buffer keeps its picture for later draws and ReadPixels.
  std::memcpy(s_Front, s_Back, sizeof s_Back);
  if (s_PresentSink) s_PresentSink(s_Front, SCREEN_WIDTH, SCREEN_HEIGHT);
  return 0;
}

int Reset() { return 0; }

int LoadTexture(const char* path, uint32_t colourKey, Texture** out) {
  if (!out) return -1;
  Image image;
  if (!DecodeImageFile(path, colourKey, &image)) return -1;
  // On success the texture owns the decoded pixels, so the image is freed only on failure.
  SoftTexture* t = NewTexture(image.width, image.height, image.pixels);
  if (!t) {
    FreeImage(&image);
    return -1;
  }
  soft::ScanTextureAlpha(t);
  *out = ToHandle(t);
  return 0;
}

Texture* CreateTexture(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) return nullptr;
  // Zeroed texels have alpha 0, so the scan below finds the texture not opaque but with binary
  // alpha.
  auto* texels = static_cast<uint32_t*>(std::calloc(size_t(width) * height, sizeof(uint32_t)));
  if (!texels) return nullptr;
  SoftTexture* t = NewTexture(width, height, texels);
  if (!t) {
    std::free(texels);
    return nullptr;
  }
  soft::ScanTextureAlpha(t);
  return ToHandle(t);
}

void UpdateTexture(Texture* handle, const uint32_t* argb, int pitchPixels) {
  SoftTexture* t = FromHandle(handle);
  if (!t || !argb) return;
  FlushIfSampled(t);
  for (int y = 0; y < t->height; ++y)
    std::memcpy(t->texels + size_t(y) * t->width, argb + size_t(y) * pitchPixels, size_t(t->width) * 4);
  // PickMode relies on these flags, so they must be renewed whenever texels change; stale ones
  // could copy texels that need blending.
  soft::ScanTextureAlpha(t);
}

void ReleaseTexture(Texture* handle) {
  SoftTexture* t = FromHandle(handle);
  if (!t) return;
  FlushIfSampled(t);
  FreeTexture(t);
}

void TextureSize(const Texture* handle, int* width, int* height) {
  const SoftTexture* t = FromHandle(handle);
  *width = t ? t->width : 0;
  *height = t ? t->height : 0;
}

bool ReadPixels(uint32_t* argb) {
  Flush();
  std::memcpy(argb, s_Back, sizeof s_Back);
  return true;
}

// Nearest picture pixel under each screen pixel's centre.
void PresentImage(const uint32_t* argb, int width, int height, int pitchPixels) {
  if (!argb || width <= 0 || height <= 0 || pitchPixels < width) return;
  int columns[SCREEN_WIDTH];
  // For a 320 pixel wide picture, x = 2 gives 5 * 320 / 1280 = 1 and x = 639 gives 319, the last
  // column.
  for (int x = 0; x < SCREEN_WIDTH; ++x) columns[x] = int((int64_t(2 * x + 1) * width) / (2 * SCREEN_WIDTH));
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const uint32_t* src = argb + size_t((int64_t(2 * y + 1) * height) / (2 * SCREEN_HEIGHT)) * pitchPixels;
    uint32_t* dst = s_Front + y * SCREEN_WIDTH;
    for (int x = 0; x < SCREEN_WIDTH; ++x) dst[x] = src[columns[x]] | 0xFF000000u;
  }
  if (s_PresentImageSink) s_PresentImageSink(s_Front, SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH);
}

// Filled by position, so the order must match the fields of DeviceOps.
const DeviceOps kOps = {
    DeviceKind::Reference,
    Release,
    BeginScene,
    EndScene,
    Clear,
    SetAlphaBlendEnable,
    SetSrcBlend,
    SetDestBlend,
    SetTextureAlphaOp,
    SetTexture,
    DrawQuad,
    Present,
    Reset,
    LoadTexture,
    CreateTexture,
    UpdateTexture,
    ReleaseTexture,
    TextureSize,
    ReadPixels,
    PresentImage,
};

}  // namespace

// All state is static: a second call resets the same device and frees its textures, leaving old
// handles dangling.
const DeviceOps* CreateSoftDevice(void (*present)(const uint32_t*, int, int),
                                  void (*presentImage)(const uint32_t*, int, int, int)) {
  ResetDevice();
  s_PresentSink = present;
  s_PresentImageSink = presentImage;
  return &kOps;
}

const uint32_t* SoftDeviceFrontBuffer() { return s_Front; }

void SoftDeviceSetThreads(int threads) {
  Flush();
  s_WantedThreads = threads;
  // The count includes the calling thread, so the pool starts one helper fewer.
  soft::PoolSetThreads(ThreadsFor(threads));
  s_PoolReady = true;
}

// Affects only quads set up from now on; recorded commands keep their kind.
void SoftDeviceSetFastPaths(bool enabled) { s_FastPaths = enabled; }
