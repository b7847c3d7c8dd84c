// Stage select's scene pair and its background: blue bands that scroll, and the hint that changes row.
#include "scenes/stage_select.h"

#include "platform/clock.h"
#include "platform/device.h"
#include "scenes/hint_pulse.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/main_window.h"
#include "shell/pictures.h"
#include "shell/scene_codes.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

// Sets up and runs the choice of a stage. The start routine loads the pictures, puts the shared
// selection state back to stage 1, reads the cleared marks and moves g_FrameNo on to the frame
// code. The frame routine then paints back to front: backdrop, rows, cursor, chevrons, burst,
// number panel and fade, so the order of its calls is also the layering.
PELLOX_GLOBAL(int32_t, g_SelectStage, 1);
PELLOX_GLOBAL(int32_t[kStageCount], g_SelectCleared);
PELLOX_GLOBAL(uint8_t, g_SelectLeaving, 0);
PELLOX_GLOBAL(float, g_SelectBandScroll, 0.0f);
PELLOX_FILE_GLOBAL(int32_t, g_SelectHintRow, 2);

void InitStageSelectScene(WindowHandle window) {
  LoadSlotPictures(window, kSelectPictures);
  SetSceneRenderStates();

  constexpr float kRestY[3] = {240.0f, 720.0f, -240.0f};
  for (int r = 0; r < 3; ++r) {
    g_SelectRowHalfHeight[r] = 100.0f;
    g_SelectRowY[r] = kRestY[r];
  }

  g_SelectFadeInAlpha = 255;
  g_SelectFadeOutAlpha = 0;
  g_SelectLeaving = 0;
  g_SelectStage = 1;
  g_SelectScrollU = 0.0f;
  g_SelectZoomActive = 0;
  g_SelectCursorOffsetY = 30.0f;
  g_SelectCursorStepY = 1.2f;
  g_SelectHintRow = 2;

  ReadProgressFile(g_SelectCleared);

  ReloadSound(MUSIC_STAGE_SELECT);
  StopAllSounds();

  g_SceneFrame = 0;
  ClearPendingInput(false);
  g_FrameNo = SCENE_STAGE_SELECT_FRAMES;
}

void RunStageSelectScene(WindowHandle) {
  // The start routine zeroes the count, so the music starts once for each entry.
  if (g_SceneFrame++ == 0) PlayMusic(MUSIC_STAGE_SELECT);
  DeviceClear(0xFF000000u);
  DrawStageSelectBackground();
  UpdateStageSelectRows();
  DrawStageSelectCursor();
  DrawStageSelectArrows();
  UpdateStageSelectConfirm();
  DrawStageNumberPanel();
  UpdateStageSelectFade();

  // Tested after the fade step, so the fade sees it from the next frame. The value 100 fails that
  // step's "below 50" test, which sends the exit to the menu, even when START had already begun to
  // leave.
  if (AnyDeviceHolds(&InputState::SPACE)) {
    g_SelectLeaving = 1;
    g_SelectStage = kSelectLeave;
  }
}

void DrawStageSelectBackground() {
  // The gates of this frame's later steps use this fresher reading.
  g_FrameTime = PlatformTimeMs();

  SetNormalBlend();
  DrawPlacedSprite(kBlueBackdrop);
  DrawPlacedSprite(FullScreenSprite(SLOT_BLACK, 0x7DFFFFFFu));  // darkening

  // The cursor rings turn by 720 degrees times this value, so the wrap from 1 to 0 falls on whole
  // turns.
  if (g_SelectBandScroll >= 1.0f)
    g_SelectBandScroll = 0.0f;
  else
    g_SelectBandScroll += 0.001f;
  float s = g_SelectBandScroll;

  SetAdditiveBlend();
  for (int i = 0; i < 3; ++i) {
    float fi = static_cast<float>(i);
    // Alpha falls 128, 78, 28 outwards: the last pair lies at y 80 and 400.
    SetQuadColour(AlphaWhite(128 - 50 * i));
    DrawSprite(SELECT_SLOT_BANDS, kScreenCentreX, 120.0f - 20.0f * fi, kScreenHalfWidth, 10.0f, s + 0.2f * fi, 0.0f,
               1.0f + s + 0.2f * fi, 1.0f);
    DrawSpriteRotated(SELECT_SLOT_BANDS, kScreenCentreX, 360.0f + 20.0f * fi, kScreenHalfWidth, 10.0f,
                      180.0f * g_DegToRad, s + 0.1f * fi, 0.0f, 1.0f + s + 0.1f * fi, 1.0f);
  }

  // The hint changes row only at the pulse's low end, while it is nearly invisible.
  SetQuadColour(AlphaWhite(g_HintPulseAlpha));
  if (StepHintPulse()) g_SelectHintRow = g_SelectHintRow == 2 ? 4 : 2;
  // Row 2 spans v 0.4 to 0.6 of the sheet, row 4 spans 0.8 to 1.0.
  float row = static_cast<float>(g_SelectHintRow);
  DrawSprite(SLOT_HINT, 90.0f, 460.0f, 250.0f, 25.0f, 0.0f, row / 5.0f, 1.0f, (row + 1.0f) / 5.0f);
  SetQuadColour(0xFFFFFFFFu);
}
