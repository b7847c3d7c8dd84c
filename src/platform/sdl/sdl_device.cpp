// Device creation for the desktop: puts the window in the chosen mode, then makes the OpenGL device of the
// kind asked for, or the reference device and the way its frames reach the window.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gl/gl_device.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/soft/soft_device.h"

namespace {

SdlPresentSync s_Sync;

// Hardware OpenGL needs a GPU device node. Without one (no graphics card, a container, Xvfb) asking OpenGL
// could only load a software rasterizer, which stays mapped, some 60 MB, after it is declined.
bool GpuDevicePresent() {
  static const bool present = access("/dev/dri", F_OK) == 0 || access("/dev/nvidiactl", F_OK) == 0;
  return present;
}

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

// The reference device's frames reach the window one of two ways. Where OpenGL is hardware accelerated, an SDL
// renderer, which can wait for the retrace; its streaming texture is declared in the window's own layout (XRGB:
// the frame's bytes, alpha ignored), so the upload converts nothing. Elsewhere (software or broken OpenGL) a
// renderer costs more than the whole frame, so the frame is scaled straight into the window's own framebuffer
// and shown at once.
struct Presenter {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;
  // The framebuffer path: where the black bars were last filled, and the scale's source columns.
  SDL_Surface* barsFilled = nullptr;
  int barsW = 0, barsH = 0;
  int columns[4096];
  int columnsFor = 0, columnsSource = 0;
  SDL_Surface* staging = nullptr;  // for a framebuffer in another layout
};
Presenter s_Presenter;

void ReleasePresenter() {
  if (s_Presenter.frame) SDL_DestroyTexture(s_Presenter.frame);
  if (s_Presenter.renderer) SDL_DestroyRenderer(s_Presenter.renderer);
  if (s_Presenter.staging) SDL_FreeSurface(s_Presenter.staging);
  s_Presenter = Presenter{};
}

// A renderer on hardware-accelerated OpenGL, or null. A broken driver fails here with an X error.
SDL_Renderer* MakeHardwareRenderer(SDL_Window* window, bool sync) {
  SdlTrapXErrors(true);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (sync ? SDL_RENDERER_PRESENTVSYNC : 0));
  bool failed = SdlTrapXErrors(false) != 0;
  SDL_RendererInfo info;
  if (r && !failed && SDL_GetRendererInfo(r, &info) == 0 && std::strncmp(info.name, "opengl", 6) == 0) {
    // The renderer's context is current now: ask which rasterizer stands behind it.
    using GetStringFn = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    failed = !name || GlRendererIsSoftware(reinterpret_cast<const char*>(name));
  }
  if (r && failed) {
    SdlTrapXErrors(true);
    SDL_DestroyRenderer(r);
    SdlTrapXErrors(false);
    r = nullptr;
  }
  return r;
}

bool OpenPresenter(SDL_Window* window, bool windowed) {
  ReleasePresenter();
  if (!window) return false;
  s_Presenter.window = window;
  s_Presenter.renderer = GpuDevicePresent() ? MakeHardwareRenderer(window, !windowed) : nullptr;
  bool syncs = false;
  if (s_Presenter.renderer) {
    SDL_RendererInfo info;
    syncs = SDL_GetRendererInfo(s_Presenter.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  } else {
    // The window's framebuffer must be its own, not one that SDL would emulate through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  s_Sync = SdlPresentSync{!windowed, !windowed && syncs};
  return true;
}

void ShowThroughRenderer(const uint32_t* argb, int width, int height, int pitchPixels) {
  Presenter& p = s_Presenter;
  int w = 0, h = 0;
  if (p.frame) SDL_QueryTexture(p.frame, nullptr, nullptr, &w, &h);
  if (!p.frame || w != width || h != height) {
    if (p.frame) SDL_DestroyTexture(p.frame);
    p.frame = SDL_CreateTexture(p.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!p.frame) return;
    SDL_SetTextureScaleMode(p.frame, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(p.frame, SDL_BLENDMODE_NONE);
  }
  SDL_UpdateTexture(p.frame, nullptr, argb, pitchPixels * 4);
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(p.renderer, &outW, &outH) != 0) return;
  SDL_Rect r = SdlLetterbox(outW, outH);
  SDL_SetRenderDrawColor(p.renderer, 0, 0, 0, 255);
  if (r.w != outW || r.h != outH) SDL_RenderClear(p.renderer);
  SDL_RenderCopy(p.renderer, p.frame, nullptr, &r);
  SDL_RenderPresent(p.renderer);
}

// Nearest picture pixel under each window pixel's centre; a window row that shows the same picture row as the
// one above is copied from it.
void ScaleInto(const uint32_t* src, int width, int height, int pitchPixels, SDL_Surface* screen, SDL_Rect r) {
  Presenter& p = s_Presenter;
  if (p.columnsFor != r.w || p.columnsSource != width) {
    for (int x = 0; x < r.w; ++x) p.columns[x] = int((int64_t(2 * x + 1) * width) / (2 * r.w));
    p.columnsFor = r.w;
    p.columnsSource = width;
  }
  auto* base = static_cast<uint8_t*>(screen->pixels);
  int lastRow = -1;
  uint32_t* last = nullptr;
  for (int y = 0; y < r.h; ++y) {
    auto* d = reinterpret_cast<uint32_t*>(base + size_t(r.y + y) * screen->pitch) + r.x;
    int row = int((int64_t(2 * y + 1) * height) / (2 * r.h));
    if (row == lastRow) {
      std::memcpy(d, last, size_t(r.w) * 4);
    } else {
      const uint32_t* s = src + size_t(row) * pitchPixels;
      if (r.w == width) {
        std::memcpy(d, s, size_t(r.w) * 4);
      } else if (r.w == 2 * width) {  // the common full-screen case (1280 wide): each pixel twice
        for (int x = 0; x < width; ++x) {
          const uint64_t twice = uint64_t(s[x]) * 0x100000001ull;
          std::memcpy(d + 2 * x, &twice, 8);
        }
      } else {
        for (int x = 0; x < r.w; ++x) d[x] = s[p.columns[x]];
      }
    }
    lastRow = row;
    last = d;
  }
}

void ShowThroughFramebuffer(const uint32_t* argb, int width, int height, int pitchPixels) {
  Presenter& p = s_Presenter;
  SDL_Surface* screen = SDL_GetWindowSurface(p.window);
  if (!screen) return;
  SDL_Rect r = SdlLetterbox(screen->w, screen->h);
  if (p.barsFilled != screen || p.barsW != screen->w || p.barsH != screen->h) {
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    p.barsFilled = screen;
    p.barsW = screen->w;
    p.barsH = screen->h;
  }
  const Uint32 format = screen->format->format;
  if ((format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && r.w <= 4096 && r.w > 0) {
    if (SDL_MUSTLOCK(screen)) SDL_LockSurface(screen);
    ScaleInto(argb, width, height, pitchPixels, screen, r);
    if (SDL_MUSTLOCK(screen)) SDL_UnlockSurface(screen);
  } else {
    if (!p.staging || p.staging->w != width || p.staging->h != height) {
      if (p.staging) SDL_FreeSurface(p.staging);
      p.staging = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!p.staging) return;
    }
    for (int y = 0; y < height; ++y)
      std::memcpy(static_cast<uint8_t*>(p.staging->pixels) + size_t(y) * p.staging->pitch,
                  argb + size_t(y) * pitchPixels, size_t(width) * 4);
    SDL_BlitScaled(p.staging, nullptr, screen, &r);
  }
  SDL_UpdateWindowSurface(p.window);
}

void ShowFrame(const uint32_t* argb, int width, int height, int pitchPixels) {
  if (!s_Presenter.window || !argb || width <= 0 || height <= 0) return;
  if (s_Presenter.renderer)
    ShowThroughRenderer(argb, width, height, pitchPixels);
  else
    ShowThroughFramebuffer(argb, width, height, pitchPixels);
}

void PresentSoftFrame(const uint32_t* argb, int width, int height) { ShowFrame(argb, width, height, width); }

// The values PELLOX_DEVICE takes, one a device kind.
struct ForcedName {
  const char* name;
  DeviceKind kind;
  const char* what;
};
constexpr ForcedName kForcedNames[] = {{"gl33", DeviceKind::GlHardware, "OpenGL 3.3"},
                                       {"gl21", DeviceKind::GlBasic, "the most basic OpenGL"},
                                       {"reference", DeviceKind::Reference, "the game's own software device"}};

// PELLOX_DEVICE names the one device kind to make, software OpenGL included; unset, OpenGL is taken only
// where it is hardware accelerated.
bool KindForced(DeviceKind kind, bool* anyForced) {
  const char* forced = std::getenv("PELLOX_DEVICE");
  *anyForced = false;
  if (!forced || !*forced) return false;
  for (const ForcedName& n : kForcedNames) {
    if (std::strcmp(forced, n.name) != 0) continue;
    *anyForced = true;
    return n.kind == kind;
  }
  return false;
}

// A PELLOX_DEVICE of no known value is taken as unset; says so, with the values it takes, once a device is made.
void SayUnknownForcing(DeviceKind made) {
  const char* forced = std::getenv("PELLOX_DEVICE");
  if (!forced || !*forced) return;
  for (const ForcedName& n : kForcedNames)
    if (std::strcmp(forced, n.name) == 0) return;
  for (const ForcedName& n : kForcedNames)
    if (n.kind == made)
      std::fprintf(stderr,
                   "PELLOX_DEVICE=%s is none of gl33, gl21 and reference, so the device is chosen as without it: "
                   "%s (%s)\n",
                   forced, n.name, n.what);
}

const DeviceOps* Create(DeviceKind kind, WindowHandle, bool windowed) {
  SDL_Window* window = SdlWindow();
  if (window) SetWindowMode(window, windowed);
  return SdlMakeDevice(kind, window, windowed);
}

constexpr DeviceBackend kDeviceBackend = {Create};

}  // namespace

const DeviceOps* SdlMakeDevice(DeviceKind kind, SDL_Window* window, bool windowed) {
  bool anyForced = false;
  const bool forced = KindForced(kind, &anyForced);
  // Another kind forced: this one is declined, except the reference device, the last resort.
  if (anyForced && !forced && kind != DeviceKind::Reference) return nullptr;
  if (kind != DeviceKind::Reference) {
    if (!forced && !GpuDevicePresent()) {
      std::fprintf(stderr, "OpenGL: no GPU device (/dev/dri) here, so no hardware acceleration; not used\n");
      return nullptr;
    }
    ReleasePresenter();
    const DeviceOps* ops = CreateGlDevice(kind, window, windowed, forced);
    if (ops) {
      s_Sync = GlDevicePresentSync();
      SayUnknownForcing(kind);
    }
    return ops;
  }
  OpenPresenter(window, windowed);
  const DeviceOps* ops = CreateSoftDevice(PresentSoftFrame, ShowFrame);
  if (ops) SayUnknownForcing(kind);
  return ops;
}

void SdlDeviceWindowClosing(SDL_Window* window) {
  GlDeviceWindowClosing(window);
  if (window && s_Presenter.window == window) ReleasePresenter();
}

bool SdlWindowWantsOpenGl() {
  bool anyForced = false;
  return GpuDevicePresent() || KindForced(DeviceKind::GlHardware, &anyForced) ||
         KindForced(DeviceKind::GlBasic, &anyForced);
}

SdlPresentSync SdlLastPresentSync() { return s_Sync; }

const DeviceBackend* SdlDeviceBackend() { return &kDeviceBackend; }
