// The stage-select carousel: UP/DOWN turn it to another block of ten, LEFT/RIGHT slide along the block;
// the cursor rings over the selected stage and the pulsing chevrons above and below.
#include "scenes/stage_select.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/input.h"
#include "shell/pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

PELLOX_GLOBAL(float[3], g_SelectRowY, 240.0f, 720.0f, -240.0f);
PELLOX_GLOBAL(float[3], g_SelectRowHalfHeight, 100.0f, 100.0f, 100.0f);
PELLOX_FILE_GLOBAL(float, g_SelectRowStepY, 0.0f);
PELLOX_FILE_GLOBAL(float, g_SelectRowStepHalfHeight, 0.0f);
PELLOX_GLOBAL(int32_t, g_SelectRowMoveCount, 0);
PELLOX_GLOBAL(uint8_t, g_SelectRowsMoving, 0);
PELLOX_GLOBAL(int32_t, g_SelectSlideCount, 0);
PELLOX_GLOBAL(float, g_SelectScrollU, 0.0f);
PELLOX_FILE_GLOBAL(float, g_SelectScrollStepU, 0.0f);
PELLOX_GLOBAL(float, g_SelectCursorOffsetY, 30.0f);
PELLOX_GLOBAL(float, g_SelectCursorStepY, 1.2f);
PELLOX_GLOBAL(uint32_t, g_SelectLastMoveTime, 0);
PELLOX_FILE_GLOBAL(int32_t[3], g_SelectArrowAlpha, 85, 170, 255);

namespace {

constexpr int32_t kRowMoveSteps = 144;  // 48 steps for each of the three rows
constexpr int32_t kSlideSteps = 50;
constexpr uint32_t kRowMoveGateMs = 400;

bool StartRowMove(bool up) {
  if (!(g_FrameTime > g_SelectLastMoveTime + kRowMoveGateMs) || g_SelectLeaving != 0) return false;
  g_SelectLastMoveTime = g_FrameTime;
  g_SelectRowStepHalfHeight = -3.0f;
  g_SelectRowMoveCount = kRowMoveSteps;
  g_SelectRowsMoving = 1;
  PlayEffect(SOUND_TURN);
  if (up) {
    g_SelectRowStepY = -10.0f;
    g_SelectStage = g_SelectStage > 20 ? g_SelectStage - 20 : g_SelectStage + 10;
  } else {
    g_SelectRowStepY = 10.0f;
    g_SelectStage = g_SelectStage < 11 ? g_SelectStage + 20 : g_SelectStage - 10;
  }
  return true;
}

bool StartSlide(bool right) {
  if (g_SelectSlideCount != 0 || g_SelectLeaving != 0) return false;
  g_SelectLastMoveTime = g_FrameTime;
  g_SelectCursorStepY = -g_SelectCursorStepY;
  g_SelectSlideCount = kSlideSteps;
  PlayEffect(SOUND_FLIP);
  if (right) {
    g_SelectScrollStepU = 0.002f;
    g_SelectStage = g_SelectStage % 10 == 0 ? g_SelectStage - 9 : g_SelectStage + 1;
  } else {
    g_SelectScrollStepU = -0.002f;
    g_SelectStage = g_SelectStage % 10 == 1 ? g_SelectStage + 9 : g_SelectStage - 1;
  }
  return true;
}

void StepRow(int r) {
  if (g_SelectRowMoveCount == kRowMoveSteps / 2) g_SelectRowStepHalfHeight = 3.0f;
  if (g_SelectRowMoveCount > 0) {
    g_SelectPanelAlpha = 0;
    g_SelectRowHalfHeight[r] += g_SelectRowStepHalfHeight;
    g_SelectRowY[r] += g_SelectRowStepY;
    --g_SelectRowMoveCount;
  }
  if (g_SelectSlideCount > 0) {
    g_SelectPanelAlpha = 0;
    g_SelectScrollU += g_SelectScrollStepU;
    g_SelectCursorOffsetY += g_SelectCursorStepY;
    --g_SelectSlideCount;
  }
  if (g_SelectRowMoveCount == 1) g_SelectRowsMoving = 0;
  // The rows lie 480 apart on a cycle of 1440: the one leaving an edge comes back at the far side.
  if (g_SelectRowY[r] >= 1180.0f) g_SelectRowY[r] = -260.0f;
  if (g_SelectRowY[r] <= -700.0f) g_SelectRowY[r] = 740.0f;

  float fr = static_cast<float>(r);
  DrawSprite(SELECT_SLOT_ROWS, kScreenCentreX, g_SelectRowY[r], kScreenHalfWidth, g_SelectRowHalfHeight[r],
             g_SelectScrollU, fr / 3.0f, 1.0f + g_SelectScrollU, (fr + 1.0f) / 3.0f);
}

}  // namespace

void UpdateStageSelectRows() {
  // Nothing is cleared: a held key repeats as soon as its gate opens again.
  // Device by device: the first device whose key starts a move decides its way.
  for (const InputState& device : KeptDevices()) {
    bool moved = device.UP != 0 && StartRowMove(true);
    if (!moved && device.DOWN != 0) StartRowMove(false);
  }
  for (const InputState& device : KeptDevices()) {
    bool slid = device.RIGHT != 0 && StartSlide(true);
    if (!slid && device.LEFT != 0) StartSlide(false);
  }

  // Two steps a frame, so every row is drawn twice.
  for (int pass = 0; pass < 2; ++pass)
    for (int r = 0; r < 3; ++r) StepRow(r);
}

void DrawStageSelectCursor() {
  if (g_SelectRowsMoving != 0) return;
  float s = g_SelectBandScroll;
  float y = 239.0f + g_SelectCursorOffsetY;
  DrawSpriteRotated(SELECT_SLOT_CURSOR, 321.0f, y, 75.0f, 75.0f, 720.0f * s * g_DegToRad, 0.0f, 0.0f, 1.0f, 1.0f);
  DrawSpriteRotated(SELECT_SLOT_CURSOR, 321.0f, y, 75.0f, 75.0f, -720.0f * s * g_DegToRad, 0.0f, 0.0f, 1.0f, 1.0f);
}

void DrawStageSelectArrows() {
  for (int k = 0; k < 3; ++k) {
    float fk = static_cast<float>(k);
    SetQuadColour(AlphaWhite(g_SelectArrowAlpha[k]));
    DrawSprite(SELECT_SLOT_CHEVRONS, kScreenCentreX, 150.0f - 30.0f * fk, 35.0f, 35.0f, 0.5f, 0.0f, 0.75f, 1.0f);
    DrawSprite(SELECT_SLOT_CHEVRONS, kScreenCentreX, 330.0f + 30.0f * fk, 35.0f, 35.0f, 0.75f, 0.0f, 1.0f, 1.0f);
    g_SelectArrowAlpha[k] -= 5;
    if (g_SelectArrowAlpha[k] <= 0) g_SelectArrowAlpha[k] = 255;
  }
  SetQuadColour(0xFFFFFFFFu);
}
