// Definitions of the stage-play state, each registered for the headless runner and the resets.
#include "play/stage_state.h"

#include "shell/global_registry.h"

StageObject g_Cells[kCellRecords];
PELLOX_RECORDS(g_Cells, kStageObjectFields);
StageObject g_Balls[kBallCount];
PELLOX_RECORDS(g_Balls, kStageObjectFields);
StageObject g_Barrels[kBarrelCount];
PELLOX_RECORDS(g_Barrels, kStageObjectFields);
int32_t g_StageGrid[kGridRows][kGridColumns];
PELLOX_GLOBAL(g_StageGrid);
int32_t g_FxCode[kFxSlots];
PELLOX_GLOBAL(g_FxCode);
float g_FxScaleX[kFxSlots];
PELLOX_GLOBAL(g_FxScaleX);
float g_FxScaleY[kFxSlots];
PELLOX_GLOBAL(g_FxScaleY);
int32_t g_FxAlpha[kFxSlots];
PELLOX_GLOBAL(g_FxAlpha);
int32_t g_ClearFlags[kStageCount];
PELLOX_GLOBAL(g_ClearFlags);
int32_t g_ClearFlagsSaved[kStageCount];
PELLOX_GLOBAL(g_ClearFlagsSaved);
uint8_t g_StageStartPending = 1;
PELLOX_GLOBAL(g_StageStartPending);
uint32_t g_StageStartTime;
PELLOX_GLOBAL(g_StageStartTime);
uint8_t g_StageRunning;
PELLOX_GLOBAL(g_StageRunning);
uint8_t g_StageLoadPending = 1;
PELLOX_GLOBAL(g_StageLoadPending);
uint8_t g_IntroActive;
PELLOX_GLOBAL(g_IntroActive);
uint8_t g_Cleared;
PELLOX_GLOBAL(g_Cleared);
uint8_t g_Failed;
PELLOX_GLOBAL(g_Failed);
uint8_t g_Paused;
PELLOX_GLOBAL(g_Paused);
uint8_t g_LeaveStage;
PELLOX_GLOBAL(g_LeaveStage);
uint8_t g_AllCleared;
PELLOX_GLOBAL(g_AllCleared);
int32_t g_FadeInAlpha = 255;
PELLOX_GLOBAL(g_FadeInAlpha);
uint8_t g_FadeInActive = 1;
PELLOX_GLOBAL(g_FadeInActive);
int32_t g_FadeOutAlpha;
PELLOX_GLOBAL(g_FadeOutAlpha);
int32_t g_QueueLength;
PELLOX_GLOBAL(g_QueueLength);
int32_t g_BallsPerLaunch;
PELLOX_GLOBAL(g_BallsPerLaunch);
int32_t g_PlaceLimit;
PELLOX_GLOBAL(g_PlaceLimit);
int32_t g_PlacedTotal;
PELLOX_GLOBAL(g_PlacedTotal);
int32_t g_PlacedInRound;
PELLOX_GLOBAL(g_PlacedInRound);
int32_t g_LaunchedTotal;
PELLOX_GLOBAL(g_LaunchedTotal);
int32_t g_BallsInFlight;
PELLOX_GLOBAL(g_BallsInFlight);
int32_t g_SavedShotCount;
PELLOX_GLOBAL(g_SavedShotCount);
int32_t g_BarrelCount = 1;
PELLOX_GLOBAL(g_BarrelCount);
float g_AimAngle = 270.0f;
PELLOX_GLOBAL(g_AimAngle);
uint32_t g_LastShotTime;
PELLOX_GLOBAL(g_LastShotTime);
uint8_t g_RoundCompleteSounded;
PELLOX_GLOBAL(g_RoundCompleteSounded);
int32_t g_ClearBurstDone;
PELLOX_GLOBAL(g_ClearBurstDone);
int32_t g_QueueTypes[kQueueMax];
PELLOX_GLOBAL(g_QueueTypes);
int32_t g_QueueBounces[kQueueMax];
PELLOX_GLOBAL(g_QueueBounces);
int32_t g_PlacedTypes[kBarrelCount];
PELLOX_GLOBAL(g_PlacedTypes);
uint8_t g_StageUnplayable;
PELLOX_GLOBAL(g_StageUnplayable);
LeaveChoice g_LeaveDestination;
PELLOX_GLOBAL(g_LeaveDestination);
int32_t g_ItemTypes[kItemPairs + 1];
PELLOX_GLOBAL(g_ItemTypes);
int32_t g_ItemBounces[kItemPairs + 1];
PELLOX_GLOBAL(g_ItemBounces);

const char* const g_StageFileNames[kStageCount] = {
    "text/Cmap/stage1.txt",  "text/Cmap/stage2.txt",  "text/Cmap/stage3.txt",  "text/Cmap/stage4.txt",
    "text/Cmap/stage5.txt",  "text/Cmap/stage6.txt",  "text/Cmap/stage7.txt",  "text/Cmap/stage8.txt",
    "text/Cmap/stage9.txt",  "text/Cmap/stage10.txt", "text/Cmap/stage11.txt", "text/Cmap/stage12.txt",
    "text/Cmap/stage13.txt", "text/Cmap/stage14.txt", "text/Cmap/stage15.txt", "text/Cmap/stage16.txt",
    "text/Cmap/stage17.txt", "text/Cmap/stage18.txt", "text/Cmap/stage19.txt", "text/Cmap/stage20.txt",
    "text/Cmap/stage21.txt", "text/Cmap/stage22.txt", "text/Cmap/stage23.txt", "text/Cmap/stage24.txt",
    "text/Cmap/stage25.txt", "text/Cmap/stage26.txt", "text/Cmap/stage27.txt", "text/Cmap/stage28.txt",
    "text/Cmap/stage29.txt", "text/Cmap/stage30.txt",
};
const char* const g_ItemFileNames[kStageCount] = {
    "text/Cmap/item1.txt",  "text/Cmap/item2.txt",  "text/Cmap/item3.txt",  "text/Cmap/item4.txt",
    "text/Cmap/item5.txt",  "text/Cmap/item6.txt",  "text/Cmap/item7.txt",  "text/Cmap/item8.txt",
    "text/Cmap/item9.txt",  "text/Cmap/item10.txt", "text/Cmap/item11.txt", "text/Cmap/item12.txt",
    "text/Cmap/item13.txt", "text/Cmap/item14.txt", "text/Cmap/item15.txt", "text/Cmap/item16.txt",
    "text/Cmap/item17.txt", "text/Cmap/item18.txt", "text/Cmap/item19.txt", "text/Cmap/item20.txt",
    "text/Cmap/item21.txt", "text/Cmap/item22.txt", "text/Cmap/item23.txt", "text/Cmap/item24.txt",
    "text/Cmap/item25.txt", "text/Cmap/item26.txt", "text/Cmap/item27.txt", "text/Cmap/item28.txt",
    "text/Cmap/item29.txt", "text/Cmap/item30.txt",
};
