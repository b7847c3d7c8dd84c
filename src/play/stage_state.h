// The records and the shared state of stage play: the field's tables, the scene's cycle and the round.
// The how-to scene plays on the same state. Each concern of its own keeps its state beside it: the aim
// (aim_state.h), the collision tests (collision_state.h), the doors (door_state.h) and the pause menu
// (pause_state.h); what one file alone uses is that file's own.
#pragma once
#include <cstdint>

#include "play/stage_leave.h"
#include "shell/global_registry.h"
#include "shell/sprite.h"

// One record type for cells, balls and launcher barrels; each kind uses some fields.
struct StageObject {
  float x, y;
  float angle;  // barrel angle in degrees
  float dx, dy;
  float trailX[100], trailY[100];  // newest first; the first 12 are used
  uint8_t active;                  // cell: its burst runs; ball: in play
  uint8_t launched;                // ball: launched (once per stage)
  int32_t code;                    // cell: BlockCode; ball: type 0..3
  int32_t bounces;                 // ball: bounces left; -1 = lost at the bottom
  int32_t frame;                   // cell: shimmer column 0..10
};
inline constexpr GlobalField kStageObjectFields[] = {
    PELLOX_FIELD(StageObject, x),      PELLOX_FIELD(StageObject, y),       PELLOX_FIELD(StageObject, angle),
    PELLOX_FIELD(StageObject, dx),     PELLOX_FIELD(StageObject, dy),      PELLOX_FIELD(StageObject, trailX),
    PELLOX_FIELD(StageObject, trailY), PELLOX_FIELD(StageObject, active),  PELLOX_FIELD(StageObject, launched),
    PELLOX_FIELD(StageObject, code),   PELLOX_FIELD(StageObject, bounces), PELLOX_FIELD(StageObject, frame),
};

// The code of a cell, also the row of the block picture.
enum BlockCode : int32_t {
  BLOCK_EMPTY = 0,
  BLOCK_COLOUR_1 = 1,
  BLOCK_COLOUR_2 = 2,
  BLOCK_COLOUR_3 = 3,
  BLOCK_BREAKABLE = 4,
  BLOCK_SOLID = 5,
  BLOCK_DEFLECT_RIGHT = 6,
  BLOCK_DEFLECT_UP = 7,
  BLOCK_DEFLECT_LEFT = 8,
  BLOCK_DEFLECT_DOWN = 9,
  BLOCK_TARGET = 10,
  BLOCK_DEFLECT_UP_RIGHT = 11,
  BLOCK_DEFLECT_UP_LEFT = 12,
  BLOCK_DEFLECT_DOWN_LEFT = 13,
  BLOCK_DEFLECT_DOWN_RIGHT = 14,
  BLOCK_CODE_COUNT = 15,
};

constexpr int kGridRows = 24;
constexpr int kGridColumns = 11;
constexpr int kGridCells = kGridRows * kGridColumns;  // 264
constexpr int kCellRecords = 300;
constexpr int kBallCount = 30;
constexpr int kBallTypeCount = 4;
constexpr int kBarrelCount = 10;  // also the size of every round table
constexpr int kFxSlots = 300;
constexpr int kFxBallBase = 270;  // slot 270 + b is the burst of ball b
constexpr int kQueueMax = 21;
constexpr int kItemPairs = 21;
constexpr int kRoundMax = 9;  // shots per round
constexpr int kStageCount = 30;
constexpr float kLaunchX = 230.0f;
constexpr float kLaunchY = 445.0f;

// A ball back on the launcher, at rest and not yet launched.
inline void ParkBallOnLauncher(StageObject& ball) {
  ball.x = kLaunchX;
  ball.y = kLaunchY;
  ball.dx = 0.0f;
  ball.dy = 0.0f;
  ball.active = 0;
  ball.launched = 0;
}

// Tables.
extern StageObject g_Cells[kCellRecords];
extern StageObject g_Balls[kBallCount];
extern StageObject g_Barrels[kBarrelCount];
extern int32_t g_StageGrid[kGridRows][kGridColumns];
extern int32_t g_FxCode[kFxSlots];
extern float g_FxScaleX[kFxSlots];
extern float g_FxScaleY[kFxSlots];
extern int32_t g_FxAlpha[kFxSlots];
extern int32_t g_ClearFlags[kStageCount];
// The entries as this run last read or saved them: a save writes only what changed since.
extern int32_t g_ClearFlagsSaved[kStageCount];

// The scene's cycle: start, load, intro, play, clear or miss, leave, and its fades.
extern uint8_t g_StageStartPending;
extern uint32_t g_StageStartTime;
extern uint8_t g_StageRunning;
extern uint8_t g_StageLoadPending;
extern uint8_t g_IntroActive;
extern uint8_t g_Cleared;
extern uint8_t g_Failed;
extern uint8_t g_Paused;
extern uint8_t g_LeaveStage;
extern uint8_t g_AllCleared;
extern int32_t g_FadeInAlpha;
extern uint8_t g_FadeInActive;
extern int32_t g_FadeOutAlpha;
// 1 while the loaded stage cannot be played (a file missing, no target or no ball): it is never
// counted as cleared or failed, and the scene leaves for stage select.
extern uint8_t g_StageUnplayable;
// The scene the fade-out switches to, fixed when leaving starts.
extern LeaveChoice g_LeaveDestination;

// The ball queue and the round: placing, aiming and launching shots.
extern int32_t g_QueueLength;
extern int32_t g_BallsPerLaunch;
extern int32_t g_PlaceLimit;
extern int32_t g_PlacedTotal;
extern int32_t g_PlacedInRound;
extern int32_t g_LaunchedTotal;
extern int32_t g_BallsInFlight;
extern int32_t g_SavedShotCount;
extern int32_t g_BarrelCount;
extern float g_AimAngle;
extern uint32_t g_LastShotTime;
extern uint8_t g_RoundCompleteSounded;
extern int32_t g_ClearBurstDone;
extern int32_t g_QueueTypes[kQueueMax];
extern int32_t g_QueueBounces[kQueueMax];
extern int32_t g_PlacedTypes[kBarrelCount];
