// The fade-in over the closed intro sign and the fade-out, and the stage scene's switch at its end.
#include "play/door_overlays.h"
#include "play/pause_state.h"
#include "play/stage_leave.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/scene_fade.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

namespace {

// The closed intro sign with the stage number, where the closed intro doors show them, without the shake.
void DrawClosedIntroSign() {
  DrawFullScreen(SLOT_INTRO_SIGN);
  DrawDoorStageNumber(SCREEN_CENTRE_X, SCREEN_CENTRE_Y, 0.0f, 0.0f);
}

constexpr SceneFade kStageFade = PlayFade(DrawClosedIntroSign, false);

// Where the fade-out leads. The ending takes precedence; otherwise the scene chosen when leaving
// started, and stage select for a leave nobody chose, so the fade never ends on a black screen.
uint8_t LeaveDestination() {
  if (g_AllCleared == 1) return SCENE_ENDING;
  if (g_LeaveDestination != LeaveChoice::NotChosen) return SceneOf(g_LeaveDestination);
  if (g_PauseSelection == 3) return SCENE_MENU;
  return SCENE_STAGE_SELECT;
}

}  // namespace

void UpdateStageFades() {
  if (!StepSceneFade(kStageFade)) return;
  uint8_t destination = LeaveDestination();
  g_FrameNo = destination;
  StopAllSounds();
  if (destination == SCENE_MENU) PlayMusic(MUSIC_MENU);
}
