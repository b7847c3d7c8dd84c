// The OpenGL device: the game draws into a 640x480 framebuffer object with the rules of device.h,
// and present scales it into the window.
#pragma once
#include <SDL2/SDL.h>

#include "platform/backend.h"
#include "platform/sdl/sdl_internal.h"

// GlHardware: a 3.3 core context with a small shader; GlBasic: a 2.1 compatibility context with fixed
// function. Null when that context or the device's resources cannot be made in the window, and, unless
// acceptSoftware, when the OpenGL implementation is a software rasterizer. Full screen waits for the retrace.
const DeviceOps* CreateGlDevice(DeviceKind kind, SDL_Window* window, bool windowed, bool acceptSoftware);
// Whether a GL_RENDERER names one of Mesa's software rasterizers (they answer with a full OpenGL version but
// draw slower than the reference device).
bool GlRendererIsSoftware(const char* renderer);
// What the device made last asked of the display.
SdlPresentSync GlDevicePresentSync();

// The window is about to be destroyed: the device lets go of its context and every OpenGL object now, while
// they can still be released; what the game releases afterwards is only forgotten.
void GlDeviceWindowClosing(SDL_Window* window);
