// Device creation for the desktop: puts the window in the chosen mode, then makes the OpenGL device of the
// kind asked for, or the reference device whose frames are shown through the window's surface.
#include <cstring>

#include "platform/gl/gl_device.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/soft/soft_device.h"

namespace {

// Full screen covers the desktop at its own resolution; the picture is scaled into it with black bars.
void SetWindowMode(SDL_Window* window, bool windowed) {
  if (windowed) {
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowSize(window, SCREEN_WIDTH, SCREEN_HEIGHT);
    SDL_SetWindowPosition(window, 0, 0);
  } else {
    // Sized to the desktop first, so the borderless window covers the screen even with no window manager
    // to honour the full-screen request.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
      SDL_SetWindowPosition(window, 0, 0);
      SDL_SetWindowSize(window, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
}

// A picture kept for the blit into the window surface; re-made only when its size changes.
SDL_Surface* s_Frame = nullptr;

void ShowThroughSurface(const uint32_t* argb, int width, int height, int pitchPixels) {
  SDL_Window* window = SdlWindow();
  if (!window || width <= 0 || height <= 0) return;
  if (!s_Frame || s_Frame->w != width || s_Frame->h != height) {
    SDL_FreeSurface(s_Frame);
    s_Frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s_Frame) return;
  }
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(s_Frame->pixels) + static_cast<size_t>(y) * s_Frame->pitch,
                argb + static_cast<size_t>(y) * pitchPixels, static_cast<size_t>(width) * 4);
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  if (!screen) return;
  SDL_Rect r = SdlLetterbox(screen->w, screen->h);
  if (r.w != screen->w || r.h != screen->h) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
  if (r.w == width && r.h == height)
    SDL_BlitSurface(s_Frame, nullptr, screen, &r);
  else
    SDL_BlitScaled(s_Frame, nullptr, screen, &r);
  SDL_UpdateWindowSurface(window);
}

void PresentSoftFrame(const uint32_t* argb, int width, int height) { ShowThroughSurface(argb, width, height, width); }

const DeviceOps* Create(DeviceKind kind, WindowHandle, bool windowed) {
  SDL_Window* window = SdlWindow();
  if (window) SetWindowMode(window, windowed);
  if (kind != DeviceKind::Reference) return CreateGlDevice(kind, window);
  return CreateSoftDevice(PresentSoftFrame, ShowThroughSurface);
}

constexpr DeviceBackend kDeviceBackend = {Create};

}  // namespace

const DeviceBackend* SdlDeviceBackend() { return &kDeviceBackend; }
