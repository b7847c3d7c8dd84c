// The fade-in over the closed intro sign and the fade-out, and the stage scene's switch at its end.
#include "play/door_overlays.h"
#include "play/pause_state.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/sound.h"
#include "shell/sprite.h"

namespace {

constexpr int kSlotIntroSign = 29;  // img/doorSW.png
constexpr int kMusicMenu = 26;      // mid/glow.mid

// Where the fade-out leads. The ending takes precedence; otherwise the scene chosen when leaving
// started, and stage select for a leave nobody chose, so the fade never ends on a black screen.
uint8_t LeaveDestination() {
  if (g_AllCleared == 1) return 20;
  if (g_LeaveDestination != 0) return g_LeaveDestination;
  if (g_PauseSelection == 3) return 50;
  return 60;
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
  if (g_FrameTime < g_StageStartTime + 2750u) {
    DrawSprite(signSlot, 320.0f, 240.0f, 320.0f, 240.0f, 0.0f, 0.0f, 1.0f, 1.0f);
    if (drawStageNumber) DrawDoorStageNumber(320.0f, 240.0f, 0.0f, 0.0f);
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
  RunFadeIn(kSlotIntroSign, true);
  if (g_LeaveStage != 1 || !StepFadeOut()) return;
  uint8_t destination = LeaveDestination();
  g_FrameNo = destination;
  StopAllSounds();
  if (destination == 50) PlayMusic(kMusicMenu);
}
