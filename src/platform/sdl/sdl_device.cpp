// Device creation for the desktop: puts the window in the chosen mode, then makes the OpenGL device of the
// kind asked for, or the reference device whose frames are shown through an SDL renderer.
#include <cstdlib>
#include <cstring>

#include "platform/gl/gl_device.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/soft/soft_device.h"

namespace {

SdlPresentSync s_Sync;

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

// The reference device's frames reach the window through a renderer, which can wait for the retrace. The
// streaming texture is declared in the window's own layout (XRGB, the frame's bytes with the alpha ignored),
// so neither an upload nor a software blit converts a pixel.
struct Presenter {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame = nullptr;
};
Presenter s_Presenter;

void ReleasePresenter() {
  if (s_Presenter.frame) SDL_DestroyTexture(s_Presenter.frame);
  if (s_Presenter.renderer) SDL_DestroyRenderer(s_Presenter.renderer);
  s_Presenter = Presenter{};
}

SDL_Renderer* MakeRenderer(SDL_Window* window, bool sync) {
  // A broken OpenGL driver fails here with an X error; then the plain software renderer, which must not ask
  // OpenGL for the window's framebuffer either.
  SdlTrapXErrors(true);
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (sync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (SdlTrapXErrors(false) && r) {
    SdlTrapXErrors(true);
    SDL_DestroyRenderer(r);
    SdlTrapXErrors(false);
    r = nullptr;
  }
  if (r) return r;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

bool OpenPresenter(SDL_Window* window, bool windowed) {
  ReleasePresenter();
  if (!window) return false;
  s_Presenter.window = window;
  s_Presenter.renderer = MakeRenderer(window, !windowed);
  if (!s_Presenter.renderer) return false;
  SDL_RendererInfo info;
  bool syncs = SDL_GetRendererInfo(s_Presenter.renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  s_Sync = SdlPresentSync{!windowed, !windowed && syncs};
  return true;
}

void ShowThroughRenderer(const uint32_t* argb, int width, int height, int pitchPixels) {
  Presenter& p = s_Presenter;
  if (!p.renderer || !argb || width <= 0 || height <= 0) return;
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

void PresentSoftFrame(const uint32_t* argb, int width, int height) { ShowThroughRenderer(argb, width, height, width); }

// PELLOX_DEVICE names the one device kind to make, software OpenGL included; unset, OpenGL is taken only
// where it is hardware accelerated.
bool KindForced(DeviceKind kind, bool* anyForced) {
  const char* forced = std::getenv("PELLOX_DEVICE");
  *anyForced = false;
  if (!forced || !*forced) return false;
  struct Name {
    const char* name;
    DeviceKind kind;
  };
  static constexpr Name kNames[] = {
      {"gl33", DeviceKind::GlHardware}, {"gl21", DeviceKind::GlBasic}, {"reference", DeviceKind::Reference}};
  for (const Name& n : kNames) {
    if (std::strcmp(forced, n.name) != 0) continue;
    *anyForced = true;
    return n.kind == kind;
  }
  return false;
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
    ReleasePresenter();
    const DeviceOps* ops = CreateGlDevice(kind, window, windowed, forced);
    if (ops) s_Sync = GlDevicePresentSync();
    return ops;
  }
  OpenPresenter(window, windowed);
  return CreateSoftDevice(PresentSoftFrame, ShowThroughRenderer);
}

void SdlDeviceWindowClosing(SDL_Window* window) {
  GlDeviceWindowClosing(window);
  if (window && s_Presenter.window == window) ReleasePresenter();
}

SdlPresentSync SdlLastPresentSync() { return s_Sync; }

const DeviceBackend* SdlDeviceBackend() { return &kDeviceBackend; }
