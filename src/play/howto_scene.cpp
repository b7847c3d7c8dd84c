// The how-to scene: its start, the 100-ms start delay, the loader of the tutorial stages and the frame
// routine. The field is the stage scene's, drawn by its steps; the script plays it.
#include <cstdio>

#include "platform/debug.h"
#include "play/howto_state.h"
#include "play/howto_steps.h"
#include "play/play_scenes.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/scene_codes.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"

void InitHowToScene(WindowHandle window) {
  LoadStagePictures(window);
  SetSceneRenderStates();
  ClearPendingInput(true);
  for (uint8_t& key : g_HowToKeys) key = 0;
  ResetStageRecords();

  g_StageNo = 1;
  g_HowToMessageState = 0;
  g_HowToMessageIndex = 0;
  g_HowToScriptIndex = 0;
  g_FadeInAlpha = 255;
  g_FadeOutAlpha = 0;
  g_LeaveStage = 0;
  g_StageLoadPending = 1;
  g_FadeInActive = 1;
  g_BarrelCount = 1;
  g_StageStartPending = 1;
  g_StageRunning = 0;
  g_Paused = 0;
  EndLeftoverOverlays();

  ReloadSound(MUSIC_HOWTO);
  StopAllSounds();
  g_IntroActive = 1;
  g_HowToScriptActive = 1;
  g_FrameNo = SCENE_HOWTO_FRAMES;
}

void UpdateHowToStartDelay() {
  if (g_StageStartPending) {
    g_StageStartTime = g_FrameTime;
    g_StageStartPending = 0;
  }
  if (g_FrameTime > g_StageStartTime + 100u && !g_StageStartPending && !g_StageRunning) {
    g_StageRunning = 1;
    g_SceneFrame = 0;
  }
}

void LoadHowToStage() {
  if (!g_StageLoadPending) return;
  if (g_StageNo < 1) g_StageNo = 1;
  if (g_StageNo > kHowToStages) g_StageNo = kHowToStages;
  bool playable = LoadStageFiles(g_HowToStageFiles[g_StageNo - 1], g_HowToItemFiles[g_StageNo - 1], 20.0f);
  g_StageLoadPending = 0;
  g_StageStartTime = g_FrameTime;
  if (!g_HowToScriptActive) g_IntroActive = 1;

  // As in the stage scene, a tutorial stage that cannot be played is neither cleared nor failed (either
  // would load it again for ever): the scene goes back to the menu.
  g_StageUnplayable = playable ? 0 : 1;
  if (!playable) {
    char text[64];
    std::snprintf(text, sizeof text, "how-to stage %d cannot be played\n", static_cast<int>(g_StageNo));
    PlatformDebugOutput(text);
    g_LeaveStage = 1;
  }
}

void RunHowToScene(WindowHandle) {
  if (g_SceneFrame++ == 0) PlayMusic(MUSIC_HOWTO);
  UpdateHowToStartDelay();
  if (g_StageRunning) {
    LoadHowToStage();
    DrawStageField();
    UpdateHowToRules();
    DrawHowToMessagePanel();
    DrawHowToDoorOverlays();
    UpdateScreenShake();
    RunHowToScript();
    UpdateHowToFades();
  }
  TakeEachPress(&InputState::SPACE, EndTutorial);
}
