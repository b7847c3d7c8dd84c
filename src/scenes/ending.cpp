// The ending scene: its start, its frame's step list, the backdrop, the letterbox bars and the fades,
// whose end resets the progress record and returns to the title.
#include "scenes/ending.h"

#include "platform/device.h"
#include "scenes/progress_reset.h"
#include "scenes/scenes.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/pictures.h"
#include "shell/scene_codes.h"
#include "shell/scene_fade.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

PELLOX_FILE_GLOBAL(uint8_t, g_EndingFadingIn, 1);
PELLOX_GLOBAL(int32_t, g_EndingFadeAlpha, 255);
PELLOX_GLOBAL(uint8_t, g_EndingLeave, 0);
PELLOX_GLOBAL(int32_t, g_EndingClearValue, 0);

namespace {

// A fade-out that began mid fade-in can overshoot 255 by 5 a frame; held there so the last frame is not
// drawn with the overshoot's low byte, an almost transparent overlay.
constexpr SceneFade kEndingFade = OneOverlayFade(&g_EndingFadeAlpha, &g_EndingFadingIn, &g_EndingLeave,
                                                 FADE_IN_ENDS_AFTER_DRAW, 5, FADE_OUT_CAPPED_AFTER_STEP);

}  // namespace

void InitEndingScene(WindowHandle window) {
  LoadSlotPictures(window, kEndingPictures);
  SetSceneRenderStates();

  g_StaffAlpha = 0;
  g_StaffLine = 0;
  g_StaffPhase = 0;
  g_EndingFadeAlpha = 255;
  g_EndingLeave = 0;
  g_EndingFadingIn = 1;
  for (int i = 0; i < kSparkleCount; ++i) {
    g_SparkleX[i] = g_SparkleY[i] = g_SparkleAngle[i] = 0.0f;
    g_SparkleDX[i] = g_SparkleDY[i] = g_SparkleSpin[i] = g_SparkleSize[i] = 0.0f;
    g_SparkleAlpha[i] = g_SparkleRoll[i] = 0;
    g_SparkleActive[i] = g_SparkleFresh[i] = 0;
  }
  // Not cleared first: a failed read keeps the value of the last successful one.
  ReadResetValueFile(&g_EndingClearValue);
  ReloadSound(MUSIC_ENDING);
  g_SceneFrame = 0;
  ClearPendingInput(true);
  g_FrameNo = SCENE_ENDING_FRAMES;
}

void RunEndingScene(WindowHandle) {
  if (g_SceneFrame == 0) PlayMusic(MUSIC_ENDING);
  g_SceneFrame += 1;
  DeviceClear(0xFF000000u);
  DrawEndingBackground();
  DrawStaffRoll();
  DrawEndingSparkles();
  DrawLetterboxBars();
  DrawEndingFade();
  // Taken after the drawing, so the fade-out starts in the next frame.
  if (AnyDeviceHolds(&InputState::START)) g_EndingLeave = 1;
}

void DrawEndingBackground() {
  // Blend as left in force: over the freshly cleared frame both modes give the same picture.
  DrawPlacedSprite(kBlueBackdrop);
}

void DrawLetterboxBars() {
  SetNormalBlend();
  DrawPlacedSprite(kTopBar);
  DrawPlacedSprite(kBottomBar);
  SetAdditiveBlend();
}

void DrawEndingFade() {
  if (!StepSceneFade(kEndingFade)) return;
  WriteProgressReset(g_EndingClearValue);
  g_FrameNo = SCENE_TITLE;  // the ending's music plays on until the title starts its own
}
