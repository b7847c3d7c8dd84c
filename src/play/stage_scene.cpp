// The stage scene: its start, the 100-ms start delay and the frame routine with its fixed steps.
#include "play/door_state.h"
#include "play/play_scenes.h"
#include "play/progress_file.h"
#include "play/stage_leave.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/main_window.h"
#include "shell/pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"

// A clear or miss overlay cut short by leaving the scene would otherwise carry its timers and flags into
// the next visit (a stale fail window shows the miss doors over a fresh stage), so end them here.
void EndLeftoverOverlays() {
  if (g_Cleared) {
    g_Cleared = 0;
    g_ClearDoorX = 320.0f;
    g_ClearDoorY = -240.0f;
  }
  if (g_Failed) {
    g_Failed = 0;
    g_MissDoorX = 320.0f;
    g_MissDoorY = -240.0f;
  }
  g_FailReloadDone = 0;
  g_FailCheckTime = g_FrameTime;
  g_TargetSeenTime = g_FrameTime;
  g_ClearSaved = 0;
}

void LoadStagePictures(WindowHandle window) { LoadSlotPictures(window, kStagePictures); }

void ResetStageRecords() {
  for (StageObject& ball : g_Balls) ParkBallOnLauncher(ball);
  for (StageObject& cell : g_Cells) {
    cell.active = 0;
    cell.frame = 0;
  }
  for (int i = 0; i < FX_SLOTS; ++i) {
    g_FxScaleX[i] = 20.0f;
    g_FxScaleY[i] = 10.0f;
    g_FxAlpha[i] = 255;
    g_FxCode[i] = 0;
  }
  for (int i = FX_BALL_BASE; i < FX_SLOTS; ++i) {
    g_FxScaleX[i] = 5.0f;
    g_FxScaleY[i] = 5.0f;
  }
}

void InitStageScene(WindowHandle window) {
  LoadStagePictures(window);
  ClearPendingInput(true);
  ResetStageRecords();

  g_StageStartTime = 0;
  g_StageLoadPending = 1;
  g_Paused = 0;
  g_StageStartPending = 1;
  g_StageRunning = 0;
  g_FadeInAlpha = 255;
  g_FadeOutAlpha = 0;
  g_LeaveStage = 0;
  g_LeaveDestination = LeaveChoice::NotChosen;
  g_AllCleared = 0;
  g_FadeInActive = 1;
  g_FirstIntro = 1;
  EndLeftoverOverlays();

  ReadProgressFile(g_ClearFlags);
  for (int i = 0; i < STAGES; ++i) g_ClearFlagsSaved[i] = g_ClearFlags[i];
  SetSceneRenderStates();
  g_DoorSoundPlayed = 0;
  g_FrameNo = SCENE_STAGE_FRAMES;
}

void UpdateStageStartDelay() {
  if (g_StageStartPending == 1) {
    g_StageStartTime = g_FrameTime;
    g_StageStartPending = 0;
  }
  if (g_FrameTime > g_StageStartTime + 100u && !g_StageRunning) {
    g_StageRunning = 1;
    g_IntroActive = 0;
  }
}

void DrawStageField() {
  DrawStageBackground();
  DrawBlocks();
  DrawBalls();
  DrawLauncher();
  DrawStageNumber();
  DrawQueueHud();
  DrawAimPreview();
  DrawBlockBursts();
  DrawBallBursts();
  DrawReplayDot();
}

void RunStageScene(WindowHandle) {
  if (g_SceneFrame++ == 0) PlayMusic(MUSIC_STAGE);
  UpdateStageStartDelay();
  if (g_StageRunning != 1) return;

  LoadStage();
  DrawStageField();
  UpdateStageRules();
  UpdatePauseMenu();
  UpdateStageOverlays();
  UpdateScreenShake();
  UpdateStageFades();
}
