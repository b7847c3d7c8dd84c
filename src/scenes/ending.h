// The ending scene's state and its frame steps: staff roll, drifting squares, letterbox and fades.
#pragma once
#include <cstdint>

constexpr int kStaffLineCount = 13;  // lines 0..12; reaching 13 ends the roll
constexpr int kStaffCreditsLine = 11;
constexpr int kSparkleCount = 50;

extern int32_t g_StaffLine;
extern int32_t g_StaffPhase;  // 0 fading in, 1 holding, 2 fading out, 3 pausing
extern int32_t g_StaffAlpha;
extern uint32_t g_StaffPhaseTime;

extern int32_t g_EndingFadeAlpha;
extern uint8_t g_EndingLeave;
extern int32_t g_EndingClearValue;

// The drifting squares, one slot per index.
extern float g_SparkleX[kSparkleCount];
extern float g_SparkleY[kSparkleCount];
extern float g_SparkleAngle[kSparkleCount];
extern float g_SparkleDX[kSparkleCount];
extern float g_SparkleDY[kSparkleCount];
extern float g_SparkleSpin[kSparkleCount];
extern float g_SparkleSize[kSparkleCount];
extern int32_t g_SparkleAlpha[kSparkleCount];
extern int32_t g_SparkleRoll[kSparkleCount];
extern uint8_t g_SparkleActive[kSparkleCount];
extern uint8_t g_SparkleFresh[kSparkleCount];

void DrawEndingBackground();
void DrawStaffRoll();
void DrawEndingSparkles();
void DrawLetterboxBars();
void DrawEndingFade();
