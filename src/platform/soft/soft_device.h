// The reference device: our own exact software rasterizer of the 640x480 back buffer.
#pragma once
#include <cstdint>

#include "platform/backend.h"

// present receives the finished 640x480 ARGB frame (null: the frame stays in the device, as headless wants);
// presentImage receives the front buffer after a movie picture was scaled into it (null: ignored).
const DeviceOps* CreateSoftDevice(void (*present)(const uint32_t* argb, int width, int height),
                                  void (*presentImage)(const uint32_t* argb, int width, int height, int pitch));
// The last presented frame (front buffer), 640x480 ARGB; for the headless runner's PNG frames.
const uint32_t* SoftDeviceFrontBuffer();

// Threads that share the drawing of a busy frame (0: one per core, up to 16); results never depend on it.
void SoftDeviceSetThreads(int threads);
// Unrotated rectangles take a faster path with the same results; tests turn it off to compare.
void SoftDeviceSetFastPaths(bool enabled);
