// A device that draws nothing: it counts the game's draws, or records them so that a frame can later be
// replayed into a real device. Its textures remember where their pixels came from (a file and its colour
// key, or pixels made at run time), so a replay can load the same pictures into the device it measures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace bench {

// Where one texture's pixels come from. Ids index CaptureSources() and stay valid after a release.
struct TextureSource {
  std::string path;  // empty for a texture made at run time
  uint32_t colourKey = 0;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // run-time textures: the last pixels given
};

struct CapturedDraw {
  bool clear;
  uint32_t clearColour;
  QuadVertex quad[4];
  bool alphaBlend;
  BlendFactor srcBlend, destBlend;
  TextureAlphaOp alphaOp;
  int texture;  // index into CaptureSources(); -1 none
};

using CapturedFrame = std::vector<CapturedDraw>;

// The backend to install after the headless one; it makes the reference kind only.
const DeviceBackend* CaptureDeviceBackend();
// While on, every clear and draw is appended to the frame that began last.
void CaptureRecord(bool on);
// The draws of the last frame begun while recording.
const CapturedFrame& CaptureLastFrame();
// Draws and clears since the last scene began (counted whether recording or not).
int CaptureDrawCount();
const std::vector<TextureSource>& CaptureSources();

// Draws a captured frame with a device's operations: every texture it samples must be in textures (by
// source id). Ends with the end of the scene and, unless told otherwise, a present, as a game frame does.
void ReplayFrame(const DeviceOps& device, const CapturedFrame& frame, const std::vector<Texture*>& textures,
                 bool present = true);
// Loads every texture the frames sample into the device; entries of other sources stay null.
std::vector<Texture*> LoadSources(const DeviceOps& device, const std::vector<CapturedFrame>& frames);

}  // namespace bench
