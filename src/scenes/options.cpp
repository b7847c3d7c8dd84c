// The options scene: its start, its frame's step list, the two toggle items with their card flip, the
// back item's title and the chevrons beside the selected card.
#include "scenes/options.h"

#include "platform/device.h"
#include "scenes/progress_reset.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/main_window.h"
#include "shell/option_values.h"
#include "shell/pictures.h"
#include "shell/scene_codes.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

PELLOX_GLOBAL(int32_t, g_OptionCursor, 0);
PELLOX_GLOBAL(float[2], g_OptionItemScaleX, 1.0f, 1.0f);
PELLOX_GLOBAL(uint8_t, g_OptionFlipping, 0);
PELLOX_GLOBAL(int32_t, g_OptionFlipCount, 0);
PELLOX_FILE_GLOBAL(int32_t[3], g_OptionArrowAlpha, 85, 170, 255);
PELLOX_GLOBAL(int32_t, g_OptionResetValue, 0);

void InitOptionsScene(WindowHandle window) {
  LoadSlotPictures(window, kOptionPictures);
  SetSceneRenderStates();

  g_OptionItemScaleX[0] = g_OptionItemScaleX[1] = 1.0f;
  g_OptionCursor = 0;
  g_OptionFadeAlpha = 255;
  g_OptionLeaving = 0;
  g_OptionFadingIn = 1;
  g_OptionResetValue = 0;
  // A flip, ring motion or burst cut off by the last exit would otherwise run on against the reset
  // cursor: toggle the wrong item, or carry the ring away from item 0.
  g_OptionFlipping = 0;
  g_OptionFlipCount = 0;
  g_OptionCursorMoveCount = 0;
  g_OptionZoomActive = 0;
  g_OptionZoomSize = 0.0f;

  ReadResetValueFile(&g_OptionResetValue);
  g_OptionCursorX = 130.0f;
  g_OptionCursorY = 100.0f;
  g_SceneFrame = 0;  // the menu restarts its music after us
  ClearPendingInput(false);
  g_FrameNo = SCENE_OPTIONS_FRAMES;
}

void RunOptionsScene(WindowHandle) {
  DeviceClear(0xFF000000u);
  DrawOptionsBackground();
  DrawOptionItems();
  UpdateOptionsCursor();
  DrawOptionDescription();
  UpdateOptionsSelection();
  OptionsStepUnused();
  UpdateOptionsBack();
  UpdateOptionToggle();
  UpdateOptionsFade();
}

void DrawOptionItems() {
  for (int i = 0; i < 2; ++i) {
    float cx = static_cast<float>(400 + 120 * i);
    float cy = static_cast<float>(100 + 150 * i);
    float v = static_cast<float>(g_OptionValue[i]);
    SetNormalBlend();
    SetQuadColour(0xB4FFFFFFu);
    DrawSprite(OPTIONS_SLOT_CARD, cx, cy, 100.0f * g_OptionItemScaleX[i], 100.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    SetQuadColour(0xFFFFFFFFu);
    SetAdditiveBlend();
    DrawSpriteRotated(SLOT_RINGS, cx, cy, 62.0f, 62.0f, 45.0f * g_DegToRad, 0.0f, 0.0f, 0.25f, 1.0f);
    DrawSprite(SLOT_CAPTIONS, cx, cy, 75.0f * g_OptionItemScaleX[i], 20.0f, 0.0f, v / 14.0f, 1.0f, (v + 1.0f) / 14.0f);
    float row = static_cast<float>(i);
    DrawSprite(OPTIONS_SLOT_TITLES, static_cast<float>(130 + 120 * i), cy, 100.0f, 40.0f, 0.0f, row / 3.0f, 1.0f,
               (row + 1.0f) / 3.0f);
  }
  DrawSprite(OPTIONS_SLOT_TITLES, 130.0f, 400.0f, 100.0f, 40.0f, 0.0f, 2.0f / 3.0f, 1.0f, 1.0f);
}

void UpdateOptionsSelection() {
  // The selection changes only in the frame in which the cursor ring starts to move (its count is 29
  // after the first step), by the same UP-before-DOWN test.
  // Device by device: two devices holding UP move it twice.
  for (const InputState& device : KeptDevices()) {
    if (device.UP != 0 && g_OptionCursor > 0 && g_OptionCursorMoveCount == 29) {
      g_OptionCursor -= 1;
      PlayEffect(SOUND_TURN);
    } else if (device.DOWN != 0 && g_OptionCursor < 2 && g_OptionCursorMoveCount == 29) {
      g_OptionCursor += 1;
      PlayEffect(SOUND_TURN);
    }
  }

  float c = static_cast<float>(g_OptionCursor);
  for (int k = 0; k < 3; ++k) {
    SetQuadColour(AlphaWhite(g_OptionArrowAlpha[k]));
    if (g_OptionCursor != 2) {
      float cy = 100.0f + 150.0f * c;
      float spread = 15.0f * static_cast<float>(k);
      // Two identical passes: under additive blending they double the chevrons' strength.
      for (int pass = 0; pass < 2; ++pass) {
        DrawSprite(OPTIONS_SLOT_CHEVRONS, 300.0f + 120.0f * c - spread, cy, 25.0f, 25.0f, 0.0f, 0.0f, 0.25f, 1.0f);
        DrawSprite(OPTIONS_SLOT_CHEVRONS, 500.0f + 120.0f * c + spread, cy, 25.0f, 25.0f, 0.25f, 0.0f, 0.5f, 1.0f);
      }
    }
    g_OptionArrowAlpha[k] -= 5;
    if (g_OptionArrowAlpha[k] <= 0) g_OptionArrowAlpha[k] = 255;
  }
  SetQuadColour(0xFFFFFFFFu);
}

void OptionsStepUnused() {}

void UpdateOptionToggle() {
  // A flip, once started, refuses every further device: one answer for all of them.
  if ((AnyDeviceHolds(&InputState::RIGHT) || AnyDeviceHolds(&InputState::LEFT)) && g_OptionFlipping == 0 &&
      g_OptionZoomActive == 0 && g_OptionCursor != 2 && g_OptionCursorMoveCount == 0) {
    g_OptionFlipping = 1;
    PlayEffect(SOUND_FLIP);
  }
  if (g_OptionFlipping != 1) return;
  g_OptionFlipCount += 1;
  if (g_OptionFlipCount < 19) {
    g_OptionItemScaleX[g_OptionCursor] -= 0.11f;
    // The card is edge-on now: its face turns over to the other value.
    if (g_OptionFlipCount == 9) {
      int32_t& value = g_OptionValue[g_OptionCursor];
      if (g_OptionCursor == OPTION_SKIP_CLEARED)
        value = value == kOptionSkipClearedOff ? kOptionSkipClearedOn : kOptionSkipClearedOff;
      else
        value = value == kOptionResetProgressOff ? kOptionResetProgressOn : kOptionResetProgressOff;
    }
  } else {
    g_OptionItemScaleX[g_OptionCursor] = 1.0f;
    g_OptionFlipCount = 0;
    g_OptionFlipping = 0;
  }
}
