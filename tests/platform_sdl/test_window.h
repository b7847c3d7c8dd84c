// Starts the SDL backend once per test program (offscreen unless the caller chose a video driver) and opens
// the one window that devices draw into. A forced device kind ("gl33", "gl21", "reference") is set before the
// window is made: only a window made while OpenGL may draw can take an OpenGL context.
#pragma once
#include <cstdlib>

#include "platform/backend.h"
#include "platform/window.h"

inline intptr_t TestWindowProc(WindowHandle w, uint32_t m, uintptr_t wp, intptr_t lp) {
  return PlatformDefWindowProc(w, m, wp, lp);
}

inline WindowHandle OpenTestWindow(const char* forcedDevice = nullptr) {
  static bool started = false;
  if (!started) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    InstallSdlBackend();
    PlatformRegisterWindowClass("PelloxTest", TestWindowProc);
    started = true;
  }
  if (forcedDevice) setenv("PELLOX_DEVICE", forcedDevice, 1);
  WindowHandle w = PlatformCreateWindow("PelloxTest", "Pellox", 0, 0, 640, 480);
  if (w) PlatformShowWindow(w);
  return w;
}
