// Definitions of the stage-play state, each registered for the headless runner and the resets.
#include "play/stage_state.h"

#include "shell/global_registry.h"

PELLOX_RECORDS(StageObject[CELL_RECORDS], g_Cells, kStageObjectFields);
PELLOX_RECORDS(StageObject[BALL_COUNT], g_Balls, kStageObjectFields);
PELLOX_RECORDS(StageObject[BARREL_COUNT], g_Barrels, kStageObjectFields);
PELLOX_GLOBAL(int32_t[GRID_ROWS][GRID_COLUMNS], g_StageGrid);
PELLOX_GLOBAL(int32_t[FX_SLOTS], g_FxCode);
PELLOX_GLOBAL(float[FX_SLOTS], g_FxScaleX);
PELLOX_GLOBAL(float[FX_SLOTS], g_FxScaleY);
PELLOX_GLOBAL(int32_t[FX_SLOTS], g_FxAlpha);
PELLOX_GLOBAL(int32_t[STAGES], g_ClearFlags);
PELLOX_GLOBAL(int32_t[STAGES], g_ClearFlagsSaved);
PELLOX_GLOBAL(uint8_t, g_StageStartPending, 1);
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
PELLOX_GLOBAL(int32_t, g_PlaceLimit);
PELLOX_GLOBAL(int32_t, g_PlacedTotal);
PELLOX_GLOBAL(int32_t, g_PlacedInRound);
PELLOX_GLOBAL(int32_t, g_LaunchedTotal);
PELLOX_GLOBAL(int32_t, g_BallsInFlight);
PELLOX_GLOBAL(int32_t, g_SavedShotCount);
PELLOX_GLOBAL(int32_t, g_BarrelCount, 1);
PELLOX_GLOBAL(float, g_AimAngle, 270.0f);
PELLOX_GLOBAL(uint32_t, g_LastShotTime);
PELLOX_GLOBAL(uint8_t, g_RoundCompleteSounded);
PELLOX_GLOBAL(int32_t, g_ClearBurstDone);
PELLOX_GLOBAL(int32_t[QUEUE_MAX], g_QueueTypes);
PELLOX_GLOBAL(int32_t[QUEUE_MAX], g_QueueBounces);
PELLOX_GLOBAL(int32_t[BARREL_COUNT], g_PlacedTypes);
PELLOX_GLOBAL(uint8_t, g_StageUnplayable);
PELLOX_GLOBAL(LeaveChoice, g_LeaveDestination);

const char* const g_StageFileNames[STAGES] = {
    "text/Cmap/stage1.txt",  "text/Cmap/stage2.txt",  "text/Cmap/stage3.txt",  "text/Cmap/stage4.txt",
    "text/Cmap/stage5.txt",  "text/Cmap/stage6.txt",  "text/Cmap/stage7.txt",  "text/Cmap/stage8.txt",
    "text/Cmap/stage9.txt",  "text/Cmap/stage10.txt", "text/Cmap/stage11.txt", "text/Cmap/stage12.txt",
    "text/Cmap/stage13.txt", "text/Cmap/stage14.txt", "text/Cmap/stage15.txt", "text/Cmap/stage16.txt",
    "text/Cmap/stage17.txt", "text/Cmap/stage18.txt", "text/Cmap/stage19.txt", "text/Cmap/stage20.txt",
    "text/Cmap/stage21.txt", "text/Cmap/stage22.txt", "text/Cmap/stage23.txt", "text/Cmap/stage24.txt",
    "text/Cmap/stage25.txt", "text/Cmap/stage26.txt", "text/Cmap/stage27.txt", "text/Cmap/stage28.txt",
    "text/Cmap/stage29.txt", "text/Cmap/stage30.txt",
};
const char* const g_ItemFileNames[STAGES] = {
    "text/Cmap/item1.txt",  "text/Cmap/item2.txt",  "text/Cmap/item3.txt",  "text/Cmap/item4.txt",
    "text/Cmap/item5.txt",  "text/Cmap/item6.txt",  "text/Cmap/item7.txt",  "text/Cmap/item8.txt",
    "text/Cmap/item9.txt",  "text/Cmap/item10.txt", "text/Cmap/item11.txt", "text/Cmap/item12.txt",
    "text/Cmap/item13.txt", "text/Cmap/item14.txt", "text/Cmap/item15.txt", "text/Cmap/item16.txt",
    "text/Cmap/item17.txt", "text/Cmap/item18.txt", "text/Cmap/item19.txt", "text/Cmap/item20.txt",
    "text/Cmap/item21.txt", "text/Cmap/item22.txt", "text/Cmap/item23.txt", "text/Cmap/item24.txt",
    "text/Cmap/item25.txt", "text/Cmap/item26.txt", "text/Cmap/item27.txt", "text/Cmap/item28.txt",
    "text/Cmap/item29.txt", "text/Cmap/item30.txt",
};
