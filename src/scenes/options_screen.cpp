// The options screen around the items: the tilted scrolling backdrop, the cursor ring with its eased
// motion, the description panel, the back item's burst and the fades with the exit to the menu.
#include <cmath>

#include "scenes/hint_pulse.h"
#include "scenes/options.h"
#include "scenes/progress_reset.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/option_values.h"
#include "shell/pictures.h"
#include "shell/scene_codes.h"
#include "shell/scene_fade.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

PELLOX_GLOBAL(float, g_OptionCursorX, 130.0f);
PELLOX_GLOBAL(float, g_OptionCursorY, 100.0f);
PELLOX_GLOBAL(float, g_OptionCursorStepX, 0.0f);
PELLOX_GLOBAL(float, g_OptionCursorStepY, 0.0f);
PELLOX_GLOBAL(int32_t, g_OptionCursorMoveCount, 0);
PELLOX_FILE_GLOBAL(float, g_OptionCursorAngle, 0.0f);
PELLOX_FILE_GLOBAL(float, g_OptionBackScroll, 0.0f);
PELLOX_FILE_GLOBAL(int32_t, g_OptionNoiseFrame, 0);
PELLOX_GLOBAL(uint8_t, g_OptionZoomActive, 0);
PELLOX_GLOBAL(float, g_OptionZoomSize, 0.0f);
PELLOX_GLOBAL(int32_t, g_OptionFadeAlpha, 255);
PELLOX_GLOBAL(uint8_t, g_OptionFadingIn, 1);
PELLOX_GLOBAL(uint8_t, g_OptionLeaving, 0);

namespace {

// Drawn with normal blending over the pattern.
constexpr PlacedSprite kDarkeningAndBars[] = {
    FullScreenSprite(SLOT_BLACK, 0x78FFFFFFu),  // darkening
    kTopBar,
    kBottomBar,
};

constexpr SceneFade kOptionsFade = OneOverlayFade(&g_OptionFadeAlpha, &g_OptionFadingIn, &g_OptionLeaving,
                                                  FADE_IN_ENDS_AFTER_DRAW, 3, FADE_OUT_UNCAPPED);

}  // namespace

void DrawOptionsBackground() {
  // Both use the blend left in force: on the freshly cleared frame the backdrop looks the same either way.
  SetQuadColour(0xFFFF0000u);
  DrawSprite(SLOT_MENU_BACK, 400.0f, kScreenCentreY, kScreenHalfWidth, kScreenHalfHeight, 0.0f, 0.0f, 1.0f, 1.0f);
  SetQuadColour(0x3CFFFFFFu);
  float s = g_OptionBackScroll;
  // 180 is radians, not degrees: the pattern lies turned by about 233 degrees.
  DrawSpriteRotated(OPTIONS_SLOT_BACK, kScreenCentreX, kScreenCentreY, 720.0f, 320.0f, 180.0f, 0.0f, s, 1.0f, 1.0f + s);
  SetNormalBlend();
  g_OptionBackScroll += 0.001f;

  for (const PlacedSprite& p : kDarkeningAndBars) DrawPlacedSprite(p);

  SetQuadColour(AlphaWhite(g_HintPulseAlpha));
  SetAdditiveBlend();
  StepHintPulse();
  DrawSprite(SLOT_HINT, 50.0f, 460.0f, 250.0f, 25.0f, 0.0f, 0.6f, 1.0f, 0.8f);
  SetNormalBlend();
  SetQuadColour(0xFFFFFFFFu);
}

void UpdateOptionsCursor() {
  g_OptionCursorAngle += 0.01f;
  // Device by device: the first device whose key starts a move decides its way.
  for (const InputState& device : KeptDevices()) {
    if (device.UP != 0 && g_OptionCursor > 0 && g_OptionCursorMoveCount == 0 && g_OptionFlipping == 0) {
      g_OptionCursorMoveCount = 30;
      g_OptionCursorStepY = -19.0f;
      g_OptionCursorStepX = g_OptionCursor == 1 ? -4.0f : 4.0f;
    } else if (device.DOWN != 0 && g_OptionCursor < 2 && g_OptionCursorMoveCount == 0 && g_OptionFlipping == 0) {
      g_OptionCursorMoveCount = 30;
      g_OptionCursorStepY = 19.0f;
      g_OptionCursorStepX = g_OptionCursor == 1 ? -4.0f : 4.0f;
    }
  }
  if (g_OptionCursorMoveCount != 0) {
    // Eased in y: large steps first (sin 30 degrees), small ones last (sin 1 degree).
    g_OptionCursorX += g_OptionCursorStepX;
    g_OptionCursorY += std::sin(static_cast<float>(g_OptionCursorMoveCount) * g_DegToRad) * g_OptionCursorStepY;
    g_OptionCursorMoveCount -= 1;
  }
  DrawSpriteRotated(SLOT_RINGS, g_OptionCursorX, g_OptionCursorY, 50.0f, 50.0f, g_OptionCursorAngle + 0.0174532887f,
                    0.0f, 0.0f, 0.25f, 1.0f);
}

void DrawOptionDescription() {
  SetAdditiveBlend();
  g_OptionNoiseFrame += 1;
  if (g_OptionNoiseFrame == 4) g_OptionNoiseFrame = 0;
  float f = static_cast<float>(g_OptionNoiseFrame);
  float c = static_cast<float>(g_OptionCursor);
  DrawSpriteRotated(SLOT_RINGS, 440.0f, 400.0f, 180.0f, 50.0f, 0.0f, 0.25f, 0.0f, 0.5f, 1.0f);
  // A thin slice of the noise sheet stretched over the panel.
  DrawSprite(OPTIONS_SLOT_NOISE, 440.0f, 400.0f, 175.0f, 50.0f, 0.0f, f / 4.0f, 0.05f, (f + 1.0f) / 4.0f);
  DrawSprite(OPTIONS_SLOT_DESCRIPTIONS, 445.0f, 400.0f, 180.0f, 50.0f, 0.0f, c / 3.0f, 1.0f, (c + 1.0f) / 3.0f);
}

void UpdateOptionsBack() {
  TakeEachPress(
      &InputState::START, [] { return g_OptionFadingIn == 0 && g_OptionCursor == 2; },
      [] {
        g_OptionZoomActive = 1;
        g_OptionLeaving = 1;
        PlayEffect(SOUND_DECIDE);
      });
  if (g_OptionZoomActive != 1) return;
  if (g_OptionZoomSize <= 800.0f) {
    g_OptionZoomSize += 20.0f;
  } else {
    g_OptionZoomSize = 0.0f;
    g_OptionZoomActive = 0;
  }
  // Drawn on the stopping frame too, at size 0, which shows nothing.
  DrawSpriteRotated(SLOT_RINGS, 130.0f, 380.0f, g_OptionZoomSize, g_OptionZoomSize, g_OptionZoomSize * g_DegToRad,
                    0.25f, 0.0f, 0.5f, 1.0f);
}

void UpdateOptionsFade() {
  if (!StepSceneFade(kOptionsFade)) return;
  if (g_OptionValue[OPTION_RESET_PROGRESS] == kOptionResetProgressOn) WriteProgressReset(g_OptionResetValue);
  StopAllSounds();
  PlayMusic(MUSIC_MENU);
  g_FrameNo = SCENE_MENU;
}
