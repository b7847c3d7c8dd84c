// Whether the stage is cleared or failed, and the save of a clear with the choice of the next stage.
#include "play/clear_fail_and_save.h"

#include "play/door_state.h"
#include "play/progress_file.h"
#include "play/stage_globals.h"
#include "play/stage_leave.h"
#include "play/stage_state.h"
#include "shell/frame.h"
#include "shell/option_values.h"

void TestClear() {
  uint8_t wasCleared = g_Cleared;
  g_Cleared = g_StageUnplayable ? 0 : 1;
  bool target = false;
  for (int c = 0; c < GRID_CELLS; ++c) {
    if (g_Cells[c].code != BLOCK_TARGET) continue;
    g_Cleared = 0;
    g_ClearSaved = 0;
    g_TargetSeenTime = g_FrameTime;
    target = true;
  }
  // A stage that cannot be played ends a clear as its targets would, or the doors stay shut for the next.
  if ((target || g_StageUnplayable) && wasCleared == 1) {
    g_ClearDoorX = 320.0f;
    g_ClearDoorY = -240.0f;
  }
}

void TestFail(uint32_t heldUntil) {
  g_Failed = 1;
  if (g_FrameTime > g_FailCheckTime + FAIL_RELOAD_AFTER_MS && g_FrameTime < g_FailCheckTime + heldUntil) return;
  // A queue run below zero (a last round longer than the queue) is used up too; a stage that cannot
  // be played never fails.
  if (g_QueueLength > 0 || g_BallsInFlight != 0 || g_PlacedTotal != g_LaunchedTotal || g_Cleared == 1 ||
      g_StageUnplayable) {
    g_Failed = 0;
    g_FailCheckTime = g_FrameTime;
  }
}

void SaveClear() {
  g_ClearSaved = 1;
  if (g_StageNo >= 1 && g_StageNo <= STAGES) g_ClearFlags[g_StageNo - 1] = 1;
  g_AllCleared = 1;
  for (int32_t flag : g_ClearFlags)
    if (flag == 0) g_AllCleared = 0;
  // Only this clear (and any earlier one that could not be saved) goes into the record as it stands, so
  // a clear or reset saved meanwhile by another instance of the game stays.
  SaveProgressChanges(g_ClearFlags, g_ClearFlagsSaved);

  g_StageNo += 1;
  if (g_StageNo > STAGES || g_StageNo < 1) g_StageNo = 1;
  g_StageLoadPending = 1;
  if (g_AllCleared == 1) {
    g_LeaveStage = 1;
    g_LeaveDestination = LeaveChoice::Ending;
  }
  if (g_OptionValue[OPTION_SKIP_CLEARED] == OPTION_SKIP_CLEARED_ON && g_AllCleared == 0) {
    while (g_ClearFlags[g_StageNo - 1] != 0) {
      g_StageNo += 1;
      if (g_StageNo > STAGES) g_StageNo = 1;
    }
  }
}
