// Stage select's last steps: START takes the stage with a spinning burst, the number panel shows the
// selection and its cleared mark, and the fades lead into play or back to the menu.
#include "play/stage_globals.h"
#include "scenes/stage_select.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/input.h"
#include "shell/pictures.h"
#include "shell/scene_codes.h"
#include "shell/scene_fade.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

PELLOX_GLOBAL(uint8_t, g_SelectZoomActive, 0);
PELLOX_FILE_GLOBAL(float, g_SelectZoomSize, 0.0f);
PELLOX_GLOBAL(int32_t, g_SelectPanelAlpha, 0);
PELLOX_GLOBAL(int32_t, g_SelectPanelFrame, 0);
PELLOX_GLOBAL(uint32_t, g_SelectPanelFrameTime, 0);
PELLOX_GLOBAL(int32_t, g_SelectFadeInAlpha, 255);
PELLOX_GLOBAL(int32_t, g_SelectFadeOutAlpha, 0);

namespace {

constexpr uint32_t kConfirmGateMs = 300;
constexpr uint32_t kPanelFrameMs = 30;

// Two overlays; the fade-in has no flag and is drawn in every frame, at 0 once it is over.
constexpr SceneFade kStageSelectFade = {.inAlpha = &g_SelectFadeInAlpha,
                                        .fadingIn = nullptr,
                                        .inEnd = FADE_IN_ENDS_BEFORE_STEP,
                                        .outAlpha = &g_SelectFadeOutAlpha,
                                        .leaving = &g_SelectLeaving,
                                        .outStep = 3,
                                        .outCap = FADE_OUT_CAPPED_AFTER_STEP};

// One cell of the digit strip in the lower half of animation row f.
void DrawDigit(float cx, int32_t digit, float f) {
  float d = static_cast<float>(digit);
  DrawSprite(SELECT_SLOT_PANEL, cx, 417.0f, 25.0f, 50.0f, d / 10.0f, (f + 0.5f) / 4.0f, (d + 1.0f) / 10.0f,
             (f + 1.0f) / 4.0f);
}

bool SelectedStageCleared() {
  return g_SelectStage >= 1 && g_SelectStage <= kStageCount && g_SelectCleared[g_SelectStage - 1] == 1;
}

}  // namespace

void UpdateStageSelectConfirm() {
  // Refused START is left held, so it is taken as soon as the gate opens.
  TakeEachPress(
      &InputState::START, [] { return g_SelectLeaving == 0 && g_FrameTime > g_SelectLastMoveTime + kConfirmGateMs; },
      [] {
        g_SelectZoomActive = 1;
        g_SelectLeaving = 1;
        PlayEffect(SOUND_DECIDE);
      });
  if (g_SelectZoomActive != 1) return;
  g_SelectZoomSize += 20.0f;
  // The size doubles as the burst's rotation, in radians.
  DrawSpriteRotated(SLOT_RINGS, 321.0f, 239.0f + g_SelectCursorOffsetY, g_SelectZoomSize, g_SelectZoomSize,
                    g_SelectZoomSize, 0.25f, 0.0f, 0.5f, 1.0f);
  if (g_SelectZoomSize >= 800.0f) {
    g_SelectZoomSize = 0.0f;
    g_SelectZoomActive = 0;
  }
}

void DrawStageNumberPanel() {
  if (g_SelectPanelFrame == 4) {
    g_SelectPanelFrame = 0;
  } else if (g_FrameTime > g_SelectPanelFrameTime + kPanelFrameMs) {
    ++g_SelectPanelFrame;
    g_SelectPanelFrameTime = g_FrameTime;
  }
  float f = static_cast<float>(g_SelectPanelFrame);
  float a = static_cast<float>(g_SelectPanelAlpha);

  SetQuadColour(AlphaWhite(g_SelectPanelAlpha));
  DrawSprite(SELECT_SLOT_PANEL, 520.0f, 425.0f, 100.0f, 35.0f, 0.5f, (f + 0.1f) / 4.0f, 1.0f, (f + 0.5f) / 4.0f);
  DrawSprite(SELECT_SLOT_PANEL, 1000.0f - 2.0f * a, 465.0f, 200.0f, 7.5f, 0.0f, f / 4.0f, 1.0f, (f + 0.1f) / 4.0f);
  if (SelectedStageCleared()) {
    DrawSprite(SELECT_SLOT_PANEL, 120.0f, 35.0f, 120.0f, 35.0f, 0.0f, (f + 0.1f) / 4.0f, 0.5f, (f + 0.5f) / 4.0f);
    DrawSprite(SELECT_SLOT_PANEL, -380.0f + 2.0f * a, 75.0f, 200.0f, 7.5f, 1.0f, f / 4.0f, 0.0f, (f + 0.1f) / 4.0f);
  }
  if (g_SelectPanelAlpha >= 250)
    g_SelectPanelAlpha = 255;
  else
    g_SelectPanelAlpha += 10;

  SetQuadColour(0xFFFFFFFFu);
  DrawDigit(392.0f, g_SelectStage % 10, f);
  if (g_SelectStage / 10 != 0) DrawDigit(342.0f, g_SelectStage / 10, f);
}

void UpdateStageSelectFade() {
  if (!StepSceneFade(kStageSelectFade)) return;
  if (g_SelectStage < 50) {
    g_StageNo = g_SelectStage;
    g_FrameNo = SCENE_STAGE;
    StopAllSounds();
    PlayMusic(MUSIC_STAGE);
  } else {
    StopAllSounds();
    PlayMusic(MUSIC_MENU);
    g_FrameNo = SCENE_MENU;
  }
}
