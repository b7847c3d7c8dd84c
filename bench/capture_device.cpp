// The counting and recording device, and the replay of its frames into a real device.
#include "bench/capture_device.h"

#include <cstring>

#include "platform/common/image.h"

namespace bench {
namespace {

// What a Texture pointer of this device really points to: just an index into s_Sources.
struct CaptureTexture {
  int source;
};

// Only ever appended to. Releasing a texture leaves its entry, since recorded draws refer to it by
// index.
std::vector<TextureSource> s_Sources;
CapturedFrame s_Frame;
bool s_Recording = false;
int s_Draws = 0;

// The device state as last set. Every recorded draw takes a copy, so a frame can be replayed
// without knowing what was set before it began.
bool s_AlphaBlend = false;
BlendFactor s_Src = BLEND_ONE, s_Dest = BLEND_ZERO;
TextureAlphaOp s_AlphaOp = ALPHAOP_SELECT_TEXTURE;
int s_Texture = -1;

int SourceOf(const Texture* t) { return t ? reinterpret_cast<const CaptureTexture*>(t)->source : -1; }

Texture* NewTexture(TextureSource source) {
  s_Sources.push_back(std::move(source));
  return reinterpret_cast<Texture*>(new CaptureTexture{int(s_Sources.size()) - 1});
}

// Counts before testing s_Recording, so the draw count works with recording off. A clear passes no
// quad and its vertices stay zero.
void Record(bool clear, uint32_t colour, const QuadVertex* quad) {
  ++s_Draws;
  if (!s_Recording) return;
  CapturedDraw d{clear, colour, {}, s_AlphaBlend, s_Src, s_Dest, s_AlphaOp, s_Texture};
  if (quad) std::memcpy(d.quad, quad, sizeof d.quad);
  s_Frame.push_back(d);
}

// Filled by position, so the entries must keep the order of DeviceOps' members.
const DeviceOps kOps = {
    DeviceKind::Reference,
    [] {},
    [] {
      s_Draws = 0;
      // Cleared only while recording, so the last recorded frame survives the frames run after
      // recording stops.
      if (s_Recording) s_Frame.clear();
    },
    [] {},
    [](uint32_t argb) { Record(true, argb, nullptr); },
    [](bool enable) { s_AlphaBlend = enable; },
    [](BlendFactor f) { s_Src = f; },
    [](BlendFactor f) { s_Dest = f; },
    [](TextureAlphaOp op) { s_AlphaOp = op; },
    [](Texture* t) { s_Texture = SourceOf(t); },
    [](const QuadVertex quad[4]) { Record(false, 0, quad); },
    [] { return 0; },
    [] { return 0; },
    [](const char* path, uint32_t colourKey, Texture** out) {
      // Decoded only to learn the size; the pixels are freed at once, and a replay loads the file
      // again from the path and colour key. On failure *out is left untouched.
      Image image;
      if (!DecodeImageFile(path, colourKey, &image)) return -1;
      *out = NewTexture(TextureSource{path, colourKey, image.width, image.height, {}});
      FreeImage(&image);
      return 0;
    },
    [](int width, int height) -> Texture* {
      if (width <= 0 || height <= 0) return nullptr;
      return NewTexture(TextureSource{"", 0, width, height, std::vector<uint32_t>(size_t(width) * height)});
    },
    [](Texture* t, const uint32_t* argb, int pitchPixels) {
      TextureSource& s = s_Sources[size_t(SourceOf(t))];
      // Row by row, because the caller's rows may be wider than the texture: with width 100 and
      // pitch 128, row 2 is read from offset 256 and stored at 200. The texture must be one made
      // at run time, as those loaded from files keep no pixels here.
      for (int y = 0; y < s.height; ++y)
        std::memcpy(&s.pixels[size_t(y) * s.width], argb + size_t(y) * pitchPixels, size_t(s.width) * 4);
    },
    [](Texture* t) {
      // Deselects a released texture, so later draws are recorded with none instead of its id. The
      // id has to be read before the delete.
      if (SourceOf(t) == s_Texture) s_Texture = -1;
      delete reinterpret_cast<CaptureTexture*>(t);
    },
    [](const Texture* t, int* width, int* height) {
      const TextureSource& s = s_Sources[size_t(SourceOf(t))];
      *width = s.width;
      *height = s.height;
    },
    [](uint32_t*) { return false; },
    [](const uint32_t*, int, int, int) {},
};

const DeviceBackend kBackend = {[](DeviceKind kind, WindowHandle, bool) -> const DeviceOps* {
  if (kind != DeviceKind::Reference) return nullptr;
  // A new device starts from the same state as the initial values above, whatever an earlier one
  // left behind.
  s_AlphaBlend = false;
  s_Src = BLEND_ONE;
  s_Dest = BLEND_ZERO;
  s_AlphaOp = ALPHAOP_SELECT_TEXTURE;
  s_Texture = -1;
  return &kOps;
}};

}  // namespace

const DeviceBackend* CaptureDeviceBackend() { return &kBackend; }
void CaptureRecord(bool on) { s_Recording = on; }
const CapturedFrame& CaptureLastFrame() { return s_Frame; }
int CaptureDrawCount() { return s_Draws; }
const std::vector<TextureSource>& CaptureSources() { return s_Sources; }

void ReplayFrame(const DeviceOps& device, const CapturedFrame& frame, const std::vector<Texture*>& textures,
                 bool present) {
  device.beginScene();
  // Makes the first draw set all five states, since the device may still hold those of another
  // frame.
  bool first = true;
  CapturedDraw last{};
  for (const CapturedDraw& d : frame) {
    // State is set only where it changes, as the game does.
    if (first || d.alphaBlend != last.alphaBlend) device.setAlphaBlendEnable(d.alphaBlend);
    if (first || d.srcBlend != last.srcBlend) device.setSrcBlend(d.srcBlend);
    if (first || d.destBlend != last.destBlend) device.setDestBlend(d.destBlend);
    if (first || d.alphaOp != last.alphaOp) device.setTextureAlphaOp(d.alphaOp);
    if (first || d.texture != last.texture) device.setTexture(d.texture < 0 ? nullptr : textures[size_t(d.texture)]);
    first = false;
    last = d;
    if (d.clear)
      device.clear(d.clearColour);
    else
      device.drawQuad(d.quad);
  }
  device.endScene();
  if (present) device.present();
}

// The result is indexed by source id and covers every source known so far. A texture that fails to
// load stays null, is tried again at the next draw that uses it, and replays as no texture.
std::vector<Texture*> LoadSources(const DeviceOps& device, const std::vector<CapturedFrame>& frames) {
  std::vector<Texture*> textures(s_Sources.size(), nullptr);
  for (const CapturedFrame& f : frames)
    for (const CapturedDraw& d : f) {
      if (d.texture < 0 || textures[size_t(d.texture)]) continue;
      const TextureSource& s = s_Sources[size_t(d.texture)];
      Texture* t = nullptr;
      if (!s.path.empty()) {
        if (device.loadTexture(s.path.c_str(), s.colourKey, &t) != 0) t = nullptr;
      } else if ((t = device.createTexture(s.width, s.height))) {
        // The stored rows are packed, so the pitch is the width. These are the latest pixels, even
        // for frames recorded before the last update.
        device.updateTexture(t, s.pixels.data(), s.width);
      }
      textures[size_t(d.texture)] = t;
    }
  return textures;
}

}  // namespace bench
