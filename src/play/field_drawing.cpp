// The field's first drawing steps: the two background layers under the frame picture, the blocks with
// their shimmer, and the balls with their trails. The shimmer and the trail shift are advanced here.
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/pictures.h"
#include "shell/sprite.h"

// The background's and the block shimmer's motion, never reset by a scene start.
PELLOX_FILE_GLOBAL(float, g_BackSpinAngle);
// Grows by 0.01 a frame and starts again at 0 once past 10, so one round takes about 1000 frames.
PELLOX_FILE_GLOBAL(float, g_BackScrollU);
PELLOX_FILE_GLOBAL(uint32_t, g_ShimmerTime);
PELLOX_FILE_GLOBAL(uint32_t, g_ShimmerStepTime);
PELLOX_FILE_GLOBAL(uint8_t, g_ShimmerActive);

namespace {

// A shimmer starts when more than 3000 ms have passed since the last start, then moves every cell,
// empty ones included, one frame on at intervals of more than 20 ms.
void StepShimmer() {
  if (g_FrameTime > g_ShimmerTime + 3000u) {
    g_ShimmerActive = 1;
    g_ShimmerTime = g_FrameTime;
  }
  if (g_ShimmerActive == 1 && g_FrameTime > g_ShimmerStepTime + 20u) {
    g_ShimmerStepTime = g_FrameTime;
    for (StageObject& cell : g_Cells) cell.frame += 1;
  }
  // Cell 0 stands for the whole grid, as all cells step together. Frame 10 is set back to 0 in the
  // call that reaches it, so only columns 0 to 9 are drawn.
  if (g_Cells[0].frame == 10) {
    g_ShimmerActive = 0;
    for (StageObject& cell : g_Cells) cell.frame = 0;
  }
}

}  // namespace

void DrawStageBackground() {
  if (!g_Paused) {
    g_BackSpinAngle += 0.05f;
    if (g_BackScrollU > 10.0f)
      g_BackScrollU = 0.0f;
    else
      g_BackScrollU += 0.01f;
  }
  // The spinning layer takes the picture's upper 70 percent, the scrolling one the strip below it.
  DrawSpriteRotated(STAGE_SLOT_LAYERS, 550.0f, 145.0f, 180.0f, 180.0f, g_BackSpinAngle, 0.0f, 0.0f, 1.0f, 0.7f);
  DrawSprite(STAGE_SLOT_LAYERS, 550.0f, 420.0f, 100.0f, 100.0f, g_BackScrollU, 0.7f, g_BackScrollU + 1.0f, 1.0f);
  DrawSprite(STAGE_SLOT_FRAME, kScreenCentreX, kScreenCentreY, kScreenHalfWidth, kScreenHalfHeight, 0.0f, 0.005f, 1.0f,
             1.0f);
}

void DrawBlocks() {
  if (!g_Paused) StepShimmer();
  for (int c = 0; c < kGridCells; ++c) {
    const StageObject& cell = g_Cells[c];
    if (cell.code == BLOCK_EMPTY) continue;
    float f = static_cast<float>(cell.frame);
    float code = static_cast<float>(cell.code);
    // Ten frame columns by 15 code rows, inset slightly against bleeding from neighbours: frame 3
    // of code 2 takes u 0.301 to 0.4 and v 2.02/15 to 2.98/15.
    DrawSprite(STAGE_SLOT_BLOCKS, cell.x, cell.y, 20.0f, 20.0f, (f + 0.01f) / 10.0f, (code + 0.02f) / 15.0f,
               (f + 1.0f) / 10.0f, (code + 0.98f) / 15.0f);
  }
}

void DrawBalls() {
  for (StageObject& ball : g_Balls) {
    // Runs from the oldest entry down so that no position is overwritten before it is copied; it
    // writes up to index 11.
    for (int k = 10; k >= 0; --k) {
      ball.trailX[k + 1] = ball.trailX[k];
      ball.trailY[k + 1] = ball.trailY[k];
    }
    ball.trailX[0] = ball.x;
    ball.trailY[0] = ball.y;
  }
  SetAdditiveBlend();
  for (const StageObject& ball : g_Balls) {
    if (ball.active != 1 || ball.bounces <= 0) continue;
    float t = static_cast<float>(ball.code);
    for (int k = 10; k >= 0; --k) {
      float half = static_cast<float>(10 - k);
      DrawSprite(STAGE_SLOT_GLOW, ball.trailX[k], ball.trailY[k], half, half, (t + 0.05f) / 4.0f, 0.0f,
                 (t + 1.0f) / 4.0f, 1.0f);
    }
  }
  // A second pass, so that every ball lies over all the trails.
  for (const StageObject& ball : g_Balls) {
    if (ball.active != 1 || ball.bounces <= 0) continue;
    float t = static_cast<float>(ball.code);
    DrawSprite(STAGE_SLOT_BALLS, ball.x, ball.y, 5.0f, 5.0f, t / 4.0f, 0.0f, (t + 1.0f) / 4.0f, 1.0f);
  }
}
