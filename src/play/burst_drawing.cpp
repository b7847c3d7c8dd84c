// The bursts of broken blocks and of spent balls; a spent ball leaves play when its burst ends.
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/graphics.h"
#include "shell/pictures.h"
#include "shell/sprite.h"

// Animates and draws two kinds of burst, growing and fading each sprite by a fixed step per frame.
// Both share the g_Fx arrays: cells use the entries below kFxBallBase, balls those from it on.
// Alpha falls from 255 by 15, so a burst lasts 17 frames; its entry is then reset, because no
// start values are set when the next one begins.
void DrawBlockBursts() {
  for (int i = 0; i < kFxBallBase; ++i) {
    StageObject& cell = g_Cells[i];
    if (cell.active != 1) continue;
    g_FxScaleX[i] += 2.0f;
    g_FxScaleY[i] += 2.0f;
    g_FxAlpha[i] -= 15;
    SetQuadColour(AlphaWhite(g_FxAlpha[i]));
    float f = static_cast<float>(cell.frame);
    float c = static_cast<float>(g_FxCode[i]);
    DrawSprite(STAGE_SLOT_BLOCKS, cell.x, cell.y, g_FxScaleX[i], g_FxScaleY[i], f / 10.0f, c / 15.0f + 0.01f,
               (f + 1.0f) / 10.0f, (c + 1.0f) / 15.0f);
    if (g_FxAlpha[i] <= 0) {
      g_FxScaleX[i] = 20.0f;
      g_FxScaleY[i] = 10.0f;
      g_FxAlpha[i] = 255;
      cell.active = 0;
    }
  }
  SetQuadColour(0xFFFFFFFFu);
}

void DrawBallBursts() {
  for (int b = 0; b < kBallCount; ++b) {
    StageObject& ball = g_Balls[b];
    int i = kFxBallBase + b;
    g_FxCode[i] = ball.code;
    if (ball.active != 1 || ball.bounces > 0) continue;
    g_FxScaleX[i] += 5.5f;
    g_FxScaleY[i] += 5.5f;
    g_FxAlpha[i] -= 15;
    SetQuadColour(AlphaWhite(g_FxAlpha[i]));
    float t = static_cast<float>(g_FxCode[i]);
    DrawSprite(STAGE_SLOT_BALLS, ball.x, ball.y, g_FxScaleX[i], g_FxScaleY[i], t / 4.0f, 0.0f, (t + 1.0f) / 4.0f, 1.0f);
    // TestFail holds off while g_BallsInFlight is not 0, so a miss cannot be declared before the
    // last ball's burst has run out.
    if (g_FxAlpha[i] <= 0) {
      g_FxScaleX[i] = 5.0f;
      g_FxScaleY[i] = 5.0f;
      g_FxAlpha[i] = 255;
      ball.active = 0;
      g_BallsInFlight -= 1;
      if (g_BallsInFlight == 0) g_BarrelCount = 1;
    }
  }
  SetQuadColour(0xFFFFFFFFu);
  SetNormalBlend();
}

// Draws nothing and changes nothing; it keeps its place in the frame's step list.
void DrawReplayDot() {}
