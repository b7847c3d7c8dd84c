// The fade-in over the closed intro sign and the fade-out, and the stage scene's switch at its end.
#include "play/door_overlays.h"
#include "play/pause_state.h"
#include "play/stage_leave.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

namespace {

// Where the fade-out leads. The ending takes precedence; otherwise the scene chosen when leaving
// started, and stage select for a leave nobody chose, so the fade never ends on a black screen.
uint8_t LeaveDestination() {
  if (g_AllCleared == 1) return SCENE_ENDING;
  if (g_LeaveDestination != LEAVE_NOT_CHOSEN) return g_LeaveDestination;
  if (g_PauseSelection == 3) return SCENE_MENU;
  return SCENE_STAGE_SELECT;
}

}  // namespace

void RunFadeIn(int signSlot, bool drawStageNumber) {
  if (g_FadeInAlpha <= 0) {
    g_FadeInAlpha = 0;
    g_FadeInActive = 0;
  } else {
    g_FadeInAlpha -= 3;
  }
  if (g_FadeInActive != 1) return;
  if (g_FrameTime < g_StageStartTime + INTRO_OPENING_FROM_MS) {
    DrawFullScreen(signSlot);
    if (drawStageNumber) DrawDoorStageNumber(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 0.0f, 0.0f);
  }
  DrawFadeOverlay(g_FadeInAlpha);
}

bool StepFadeOut() {
  if (g_FadeOutAlpha >= 255)
    g_FadeOutAlpha = 255;
  else
    g_FadeOutAlpha += 3;
  DrawFadeOverlay(g_FadeOutAlpha);
  return g_FadeOutAlpha >= 255;
}

void UpdateStageFades() {
  RunFadeIn(SLOT_INTRO_SIGN, true);
  if (g_LeaveStage != 1 || !StepFadeOut()) return;
  uint8_t destination = LeaveDestination();
  g_FrameNo = destination;
  StopAllSounds();
  if (destination == SCENE_MENU) PlayMusic(MUSIC_MENU);
}
