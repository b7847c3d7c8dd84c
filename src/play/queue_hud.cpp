// The display right of the field: the stage number, the ball queue with bounce bars, shots per round,
// the SET button, the round's slots with the launch-ready pulse, and covers over unused slots.
#include "play/aim_state.h"
#include "play/stage_globals.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/graphics.h"
#include "shell/pictures.h"
#include "shell/sprite.h"

namespace {

struct Point {
  float x, y;
};
constexpr int kRoundSlots = 6;
constexpr Point kRoundSlot[kRoundSlots] = {{530, 349}, {530, 369}, {530, 389}, {530, 409}, {509, 409}, {488, 409}};

void DrawTypeBall(float x, float y, float half, int32_t type) {
  float t = static_cast<float>(type);
  DrawSprite(STAGE_SLOT_BALLS, x, y, half, half, t / 4.0f, 0.0f, (t + 1.0f) / 4.0f, 1.0f);
}

void DrawBar(float x, float y, float halfWidth, float halfHeight, int32_t budget) {
  float b = static_cast<float>(budget);
  DrawSprite(STAGE_SLOT_BARS, x, y, halfWidth, halfHeight, 0.01f, (b - 1.0f) / 10.0f + 0.01f, 0.5f, b / 10.0f);
}

void DrawDigit(float x, float y, int32_t digit) {
  float d = static_cast<float>(digit);
  DrawSprite(STAGE_SLOT_DIGITS, x, y, 14.0f, 28.0f, d / 10.0f, 0.0f, (d + 1.0f) / 10.0f, 0.5f);
}

Point QueueColumnPosition(int i) {
  if (i <= 10) return {564.0f, static_cast<float>(278 - 24 * i)};
  return {494.0f, static_cast<float>(24 * (i - 10) + 14)};
}

}  // namespace

void DrawStageNumber() {
  int32_t n = g_StageNo;
  DrawDigit(514.0f, 452.0f, n % 10);
  DrawDigit(481.0f, 452.0f, n / 10);
  DrawSprite(STAGE_SLOT_LABEL, 585.0f, 459.0f, 52.0f, 20.0f, 0.5f, 0.0f, 1.0f, 0.5f);
}

void DrawQueueHud() {
  if (g_QueueLength != 0) {
    DrawTypeBall(498.0f, 306.0f, 27.5f, g_QueueTypes[0]);
    DrawBar(590.0f, 294.0f, 50.0f, 12.5f, g_QueueBounces[0]);
  }

  SetNormalBlend();
  float n = static_cast<float>(g_BallsPerLaunch);
  DrawSprite(STAGE_SLOT_DIGITS, 493.0f, 370.0f, 14.0f, 14.0f, n / 10.0f, 0.55f, (n + 1.0f) / 10.0f, 0.95f);
  float k = g_PlacedTotal == g_PlaceLimit ? 0.5f : 0.0f;
  DrawSprite(STAGE_SLOT_SET, 592.0f, 378.0f, 45.0f, 45.0f, k, 0.0f, k + 0.5f, 1.0f);

  SetAdditiveBlend();
  for (int i = 1; i < g_QueueLength && i < kQueueMax; ++i) {
    Point p = QueueColumnPosition(i);
    DrawTypeBall(p.x, p.y, 9.0f, g_QueueTypes[i]);
    DrawBar(p.x + 30.0f, p.y, 32.0f, 8.0f, g_QueueBounces[i]);
  }

  // The round display has six slots: shots of a longer round beyond the sixth have no slot, though
  // each still adds its pulse at the launcher.
  for (int s = 0; s < g_PlacedInRound && s < kBarrelCount; ++s) {
    bool shown = s < kRoundSlots;
    if (shown) DrawTypeBall(kRoundSlot[s].x, kRoundSlot[s].y, 9.0f, g_PlacedTypes[s]);
    if (g_PlacedTotal == g_PlaceLimit) {
      SetQuadColour(AlphaWhite(static_cast<int32_t>(g_ReadyPulseAlpha)));
      float h = g_ReadyPulseSize / 2.0f;
      if (shown) DrawTypeBall(kRoundSlot[s].x, kRoundSlot[s].y, h, g_PlacedTypes[s]);
      DrawSprite(STAGE_SLOT_BALLS, 230.0f, 446.0f, h, h, 0.0f, 0.0f, 0.25f, 1.0f);
    }
    SetQuadColour(0xFFFFFFFFu);
  }

  SetNormalBlend();
  for (int s = 0; s < kRoundSlots; ++s) {
    if (s < g_BallsPerLaunch) continue;
    DrawSprite(STAGE_SLOT_FRAME, kRoundSlot[s].x, kRoundSlot[s].y, 10.2f, 10.0f, 0.76f, 0.77f, 0.77f, 0.78f);
  }
  SetAdditiveBlend();
}
