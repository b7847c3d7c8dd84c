// The logo scene, the first of every run: the logo fades in and out on black, then the movie starts.
#include <cstdint>

#include "platform/device.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/scene_codes.h"
#include "shell/shared_pictures.h"
#include "shell/sprite.h"

PELLOX_GLOBAL(int32_t, g_LogoAlpha, 0);
PELLOX_GLOBAL(int32_t, g_LogoAlphaStep, 1);

void InitLogoScene(WindowHandle window) {
  LoadSlotPictures(window, kLogoPictures);
  SetSceneRenderStates();
  // No input is cleared here: the movie start does that.
  g_FrameNo = SCENE_LOGO_FRAMES;
}

void RunLogoScene(WindowHandle) {
  DeviceClear(0xFF000000u);
  SetQuadColour(AlphaWhite(g_LogoAlpha));
  DrawSprite(LOGO_SLOT_LOGO, kScreenCentreX, kScreenCentreY, 168.9f, 87.0f, 0.0f, 0.0f, 1.0f, 1.0f);

  if (g_LogoAlpha >= 255) g_LogoAlphaStep = -g_LogoAlphaStep;
  g_LogoAlpha += g_LogoAlphaStep;
  if (g_LogoAlpha < 0) {
    SetQuadColour(0xFFFFFFFFu);
    g_FrameNo = SCENE_MOVIE;
  }
  if (AnyDeviceHolds(&InputState::START)) {
    SetQuadColour(0xFFFFFFFFu);
    g_FrameNo = SCENE_MOVIE;
  }
}
