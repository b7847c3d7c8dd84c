// The ending scene's state and its frame steps: staff roll, drifting squares, letterbox and fades.
#pragma once
#include <cstdint>

constexpr int STAFF_LINE_COUNT = 13;  // lines 0..12; reaching 13 ends the roll
constexpr int STAFF_CREDITS_LINE = 11;
constexpr int SPARKLE_COUNT = 50;

extern int32_t g_StaffLine;
extern int32_t g_StaffPhase;  // 0 fading in, 1 holding, 2 fading out, 3 pausing
extern int32_t g_StaffAlpha;
extern uint32_t g_StaffPhaseTime;

extern int32_t g_EndingFadeAlpha;
extern uint8_t g_EndingLeave;
extern int32_t g_EndingClearValue;

// The drifting squares, one slot per index.
extern float g_SparkleX[SPARKLE_COUNT];
extern float g_SparkleY[SPARKLE_COUNT];
extern float g_SparkleAngle[SPARKLE_COUNT];
extern float g_SparkleDX[SPARKLE_COUNT];
extern float g_SparkleDY[SPARKLE_COUNT];
extern float g_SparkleSpin[SPARKLE_COUNT];
extern float g_SparkleSize[SPARKLE_COUNT];
extern int32_t g_SparkleAlpha[SPARKLE_COUNT];
extern int32_t g_SparkleRoll[SPARKLE_COUNT];
extern uint8_t g_SparkleActive[SPARKLE_COUNT];
extern uint8_t g_SparkleFresh[SPARKLE_COUNT];

void DrawEndingBackground();
void DrawStaffRoll();
void DrawEndingSparkles();
void DrawLetterboxBars();
void DrawEndingFade();
