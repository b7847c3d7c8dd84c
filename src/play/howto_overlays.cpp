// The how-to's door overlays and fades: the stage scene's, with the tutorial's own intro doors and
// timings, and a clear that hands over to the script instead of saving progress.
#include "play/door_overlays.h"
#include "play/door_state.h"
#include "play/howto_state.h"
#include "play/howto_steps.h"
#include "play/stage_state.h"
#include "shell/frame.h"
#include "shell/scene_codes.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

namespace {

// The tutorial stage is loaded again; the script decides whether it moves on.
void SaveHowToClear() {
  g_ClearSaved = 1;
  HandOverClear();
  g_StageLoadPending = 1;
}

const DoorOverlayRules kHowToDoorRules = {
    .failHeldUntil = 4000,
    .failLeaveAfter = 3500,
    .introRightSlot = SLOT_HOWTO_INTRO_RIGHT,
    .introLeftSlot = SLOT_HOWTO_INTRO_LEFT,
    .introSignSlot = SLOT_HOWTO_INTRO_SIGN,
    .introClosingUntil = 2500,
    .firstIntroSilent = false,
    .introOpenStop = -350.0f,
    .introEndAfter = 5000,
    .drawStageNumber = false,
    .saveClear = SaveHowToClear,
    .leaveClear = HandOverClear,
};

// The how-to sign under the fade-in, full screen.
void DrawClosedHowToSign() { DrawFullScreen(SLOT_HOWTO_INTRO_SIGN); }

// The how-to leaves for any value of the leave flag but 0.
constexpr SceneFade kHowToFade = PlayFade(DrawClosedHowToSign, true);

}  // namespace

void HandOverClear() {
  int32_t next = g_HowToScriptIndex + 1;
  if (next < 1 || next >= kHowToScriptEntries) return;  // the last entry has no next one
  if (g_HowToScript[next].command != 11) return;
  g_HowToAdvance = 1;
  g_HowToMessageState = 0;
  g_HowToScriptActive = 1;
}

void DrawHowToDoorOverlays() { RunDoorOverlays(kHowToDoorRules); }

void UpdateHowToFades() {
  if (!StepSceneFade(kHowToFade)) return;
  StopAllSounds();
  PlayMusic(MUSIC_MENU);
  g_FrameNo = SCENE_MENU;
}
