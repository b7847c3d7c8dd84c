// Definitions of the stage-play state, each registered for the headless runner and the resets.
#include "play/stage_state.h"

#include "shell/global_registry.h"

// The grid fills only the first 264 records, at row * kGridColumns + column.
PELLOX_RECORDS(StageObject[kCellRecords], g_Cells, kStageObjectFields);
PELLOX_RECORDS(StageObject[kBallCount], g_Balls, kStageObjectFields);
PELLOX_RECORDS(StageObject[kBarrelCount], g_Barrels, kStageObjectFields);
PELLOX_GLOBAL(int32_t[kGridRows][kGridColumns], g_StageGrid);
// Slots 0 to 263 share their index with the cells; the balls' bursts take 270 to 299.
PELLOX_GLOBAL(int32_t[kFxSlots], g_FxCode);
PELLOX_GLOBAL(float[kFxSlots], g_FxScaleX);
PELLOX_GLOBAL(float[kFxSlots], g_FxScaleY);
PELLOX_GLOBAL(int32_t[kFxSlots], g_FxAlpha);
PELLOX_GLOBAL(int32_t[kStageCount], g_ClearFlags);
PELLOX_GLOBAL(int32_t[kStageCount], g_ClearFlagsSaved);
PELLOX_GLOBAL(uint8_t, g_StageStartPending, 1);
// Written twice per visit: first to time the start delay, then by LoadStage as the moment the
// stage was loaded.
PELLOX_GLOBAL(uint32_t, g_StageStartTime);
PELLOX_GLOBAL(uint8_t, g_StageRunning);
PELLOX_GLOBAL(uint8_t, g_StageLoadPending, 1);
PELLOX_GLOBAL(uint8_t, g_IntroActive);
PELLOX_GLOBAL(uint8_t, g_Cleared);
PELLOX_GLOBAL(uint8_t, g_Failed);
PELLOX_GLOBAL(uint8_t, g_Paused);
PELLOX_GLOBAL(uint8_t, g_LeaveStage);
PELLOX_GLOBAL(uint8_t, g_AllCleared);
PELLOX_GLOBAL(int32_t, g_FadeInAlpha, 255);
PELLOX_GLOBAL(uint8_t, g_FadeInActive, 1);
PELLOX_GLOBAL(int32_t, g_FadeOutAlpha);
PELLOX_GLOBAL(int32_t, g_QueueLength);
PELLOX_GLOBAL(int32_t, g_BallsPerLaunch);
// Counts over the whole stage, growing by g_BallsPerLaunch at each launch.
PELLOX_GLOBAL(int32_t, g_PlaceLimit);
PELLOX_GLOBAL(int32_t, g_PlacedTotal);
PELLOX_GLOBAL(int32_t, g_PlacedInRound);
PELLOX_GLOBAL(int32_t, g_LaunchedTotal);
PELLOX_GLOBAL(int32_t, g_BallsInFlight);
// Also the index of the newest saved path: PlaceShot fills slots from 1 up to 9, never 0.
PELLOX_GLOBAL(int32_t, g_SavedShotCount);
PELLOX_GLOBAL(int32_t, g_BarrelCount, 1);
PELLOX_GLOBAL(float, g_AimAngle, 270.0f);
PELLOX_GLOBAL(uint32_t, g_LastShotTime);
PELLOX_GLOBAL(uint8_t, g_RoundCompleteSounded);
PELLOX_GLOBAL(int32_t, g_ClearBurstDone);
// The next ball is at index 0; PlaceShot and TakeBackShot must shift types and bounces together to
// keep the pairs matched.
PELLOX_GLOBAL(int32_t[kQueueMax], g_QueueTypes);
PELLOX_GLOBAL(int32_t[kQueueMax], g_QueueBounces);
PELLOX_GLOBAL(int32_t[kBarrelCount], g_PlacedTypes);
PELLOX_GLOBAL(uint8_t, g_StageUnplayable);
PELLOX_GLOBAL(LeaveChoice, g_LeaveDestination);
