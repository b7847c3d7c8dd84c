// The menu's drawing steps: background columns, the pulsing rings, the highlight, the caption and the panels.
#include "scenes/hint_pulse.h"
#include "scenes/menu.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/pictures.h"
#include "shell/shared_pictures.h"
#include "shell/sprite.h"

PELLOX_FILE_GLOBAL(float, g_MenuScroll, 0.0f);
PELLOX_FILE_GLOBAL(int32_t, g_MenuRingPulse, 0);
PELLOX_FILE_GLOBAL(int32_t, g_MenuRingPulseStep, 4);
PELLOX_FILE_GLOBAL(float, g_MenuFrameSpin, 0.0f);
PELLOX_GLOBAL(float[2], g_MenuHighlightSize, 0.0f, 0.0f);
PELLOX_GLOBAL(float, g_MenuHighlightAngle, 0.0f);
PELLOX_GLOBAL(uint8_t, g_MenuSettled, 0);
PELLOX_FILE_GLOBAL(int32_t, g_MenuNoiseFrame, 0);

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
constexpr float kHalfTurn = 180.0f * g_DegToRad;

// The four-row sheets: row r of n.
float RowTop(int32_t row, float rows) { return static_cast<float>(row) / rows; }
float RowBottom(int32_t row, float rows) { return static_cast<float>(row + 1) / rows; }

// Moves both panels, not just the right one. Each value is tested before its step, so it stops one
// step past its limit: from 0, sizeX ends at 202.5 after 27 frames, sizeY at 51 after 34, and x at
// -105 after 21.
void MoveRightPanel() {
  MenuSprite& right = g_MenuPanels[0];
  if (right.sizeX <= 200.0f) right.sizeX += 7.5f;
  if (right.sizeY <= 50.0f) right.sizeY += 1.5f;
  if (right.x >= -100.0f) right.x -= 5.0f;
  if (right.y <= 170.0f) right.y += 8.2f;
  MenuSprite& left = g_MenuPanels[1];
  // The left panel has no steps of its own: it is rebuilt as the right one's negative, so the two
  // cannot drift apart.
  left.x = -right.x;
  left.y = -right.y;
  left.sizeX = -right.sizeX;
  left.sizeY = -right.sizeY;
}

void DrawChoicePanels() {
  const MenuSprite& right = g_MenuPanels[0];
  const MenuSprite& left = g_MenuPanels[1];
  float x0 = right.x, y0 = right.y, w0 = right.sizeX, h0 = right.sizeY;
  float x1 = left.x, y1 = left.y, w1 = left.sizeX, h1 = left.sizeY;
  float n0 = RowTop(g_MenuNoiseFrame, 4.0f), n1 = RowBottom(g_MenuNoiseFrame, 4.0f);
  float c0 = RowTop(g_MenuCursor, 4.0f), c1 = RowBottom(g_MenuCursor, 4.0f);
  // The left panel's sizes are negative in both axes, so it shows turned by half a turn.
  DrawSprite(MENU_SLOT_NOISE, 520.0f + x0, kScreenCentreY + y0, w0 - 8.0f, h0, 0.0f, n0, 0.05f, n1);
  DrawSprite(MENU_SLOT_NOISE, 120.0f + x1, 220.0f + y1, w1 + 9.0f, 0.6f * h1, 0.0f, n0, 0.05f, n1);
  DrawSprite(SLOT_RINGS, 520.0f + x0, kScreenCentreY + y0, w0, h0, 0.5f, 0.0f, 0.75f, 1.0f);
  DrawSprite(SLOT_RINGS, 120.0f + x1, 220.0f + y1, w1, 0.6f * h1, 0.75f, 0.0f, 1.0f, 1.0f);
  DrawSprite(MENU_SLOT_RIGHT_TEXT, 520.0f + x0, kScreenCentreY + y0, w0 - 5.0f, h0, 0.0f, c0, 1.0f, c1);
  // Negative sizes already turn this quad half round, so the extra half turn sets the text
  // upright. As w1 is negative, adding 5 narrows it: -202.5 becomes -197.5, matching the right
  // text's 197.5.
  DrawSpriteRotated(MENU_SLOT_LEFT_TEXT, 120.0f + x1, kScreenCentreY + y1, w1 + 5.0f, h1, kHalfTurn, 0.0f, c0, 1.0f,
                    c1);
}

}  // namespace

void DrawMenuBackground() {
  SetNormalBlend();
  DrawPlacedSprite(kBlueBackdrop);
  DrawPlacedSprite(FullScreenSprite(SLOT_BLACK, AlphaWhite(180)));  // darkening

  // A step of 0.001 takes about 1000 frames to scroll one picture height. Going from 1 back to 0
  // does not show, because the picture repeats.
  if (g_MenuScroll >= 1.0f)
    g_MenuScroll = 0.0f;
  else
    g_MenuScroll += 0.001f;
  float s = g_MenuScroll;

  SetAdditiveBlend();
  SetQuadColour(AlphaWhite(60));
  DrawSprite(MENU_SLOT_BACK, 100.0f, kScreenCentreY, 160.0f, kScreenHalfHeight, 0.0f, s, 1.0f, 1.0f + s);
  SetQuadColour(AlphaWhite(40));
  // The same strip turned half round, so it scrolls the opposite way to the left column.
  DrawSpriteRotated(MENU_SLOT_BACK, 540.0f, kScreenCentreY, 160.0f, kScreenHalfHeight, kHalfTurn, 0.0f, s, 1.0f,
                    1.0f + s);
  SetNormalBlend();
  SetQuadColour(kOpaqueWhite);
}

// Leaves additive blending and opaque white set; the orbit and ring balls drawn next set neither
// themselves.
void DrawMenuRings() {
  SetAdditiveBlend();
  g_MenuRingPulse += g_MenuRingPulseStep;
  // The pulse climbs by 4 from 0 to 252, the first value to reach 250, then falls back to 0 and
  // turns again.
  if (g_MenuRingPulse >= 250) g_MenuRingPulseStep = -g_MenuRingPulseStep;
  if (g_MenuRingPulse <= 0) g_MenuRingPulseStep = -g_MenuRingPulseStep;

  SetQuadColour(AlphaWhite(g_MenuRingPulse));
  DrawSprite(MENU_SLOT_RINGS, 640.0f, kScreenCentreY, 640.0f, 640.0f, 0.0f, 0.0f, 1.0f, 1.0f);
  // The glow follows the ring balls as they were placed in the previous frame.
  for (const MenuSprite& ball : g_MenuRingBalls) {
    // The glow's half size is 60 against the ball's 50, so it reaches 10 beyond each edge. During
    // a turn the hidden slot is 100, which matches no ball, so all twelve are visible.
    if (ball.visible != 1) continue;
    float u0 = static_cast<float>(ball.column) / 4.0f;
    float u1 = static_cast<float>(ball.column + 1) / 4.0f;
    DrawSprite(MENU_SLOT_RING_BALLS, 640.0f + ball.x, kScreenCentreY + ball.y, 60.0f, 60.0f, u0, 0.0f, u1, 1.0f);
  }
  SetQuadColour(kOpaqueWhite);

  if (g_MenuFrameSpin > 360.0f)
    g_MenuFrameSpin = 0.0f;
  else
    g_MenuFrameSpin += 0.02f;
  // The highlight is stepped later in the frame, so the frames use its size from the previous one.
  float w = 1.4f * g_MenuHighlightSize[0];
  float h = 1.4f * g_MenuHighlightSize[1];
  // The spin is already in radians; the degree factor is added to it, not multiplied.
  DrawSpriteRotated(MENU_SLOT_FRAMES, kScreenCentreX, kScreenCentreY, w, h, g_MenuFrameSpin + g_DegToRad, 0.0f, 0.0f,
                    1.0f, 1.0f);
  DrawSpriteRotated(MENU_SLOT_FRAMES, kScreenCentreX, kScreenCentreY, w, h, -g_MenuFrameSpin + g_DegToRad, 0.0f, 0.0f,
                    1.0f, 1.0f);
}

void DrawMenuHighlight() {
  if (g_MenuTurning == 1) {
    // Held at the start of its spin-in until the turn ends.
    g_MenuHighlightSize[0] = 50.0f;
    g_MenuHighlightSize[1] = 50.0f;
    g_MenuHighlightAngle = 1080.0f;
    return;
  }
  if (g_MenuHighlightSize[0] <= 100.0f) g_MenuHighlightSize[0] += 2.0f;
  if (g_MenuHighlightSize[1] <= 100.0f) g_MenuHighlightSize[1] += 2.0f;
  // After a turn, 1080 falls by 60 a frame and reaches 0 on the 18th, which lets the caption show.
  // The size goes from 50 to 102 in 26 frames, so it is still growing then.
  if (g_MenuHighlightAngle >= 0.0f) g_MenuHighlightAngle -= 60.0f;
  if (g_MenuHighlightAngle <= 0.0f) {
    g_MenuHighlightAngle = 0.0f;
    g_MenuSettled = 1;
  }

  float w = g_MenuHighlightSize[0];
  float h = g_MenuHighlightSize[1];
  SetNormalBlend();
  SetQuadColour(AlphaWhite(180));
  DrawSpriteRotated(MENU_SLOT_HIGHLIGHT, kScreenCentreX, kScreenCentreY, w, h, g_MenuHighlightAngle, 0.0f, 0.0f, 1.0f,
                    1.0f);
  SetQuadColour(kOpaqueWhite);
  SetAdditiveBlend();
  DrawSpriteRotated(SLOT_RINGS, kScreenCentreX, kScreenCentreY, w - 38.0f, h - 38.0f,
                    45.0f * g_DegToRad + g_MenuHighlightAngle, 0.0f, 0.0f, 0.25f, 1.0f);
}

void DrawMenuCaption() {
  if (g_MenuSettled != 1) return;
  // The cursor picks rows 0 to 3 of a 14-row sheet; the options cards take rows 10 to 13 of it.
  DrawSprite(SLOT_CAPTIONS, kScreenCentreX, kScreenCentreY, 75.0f, 20.0f, 0.0f, RowTop(g_MenuCursor, 14.0f), 1.0f,
             RowBottom(g_MenuCursor, 14.0f));
}

void DrawMenuPanels() {
  SetNormalBlend();
  DrawSprite(SLOT_BLACK, kScreenCentreX, 30.0f, kScreenHalfWidth, 40.0f, 0.0f, 0.0f, 1.0f, 1.0f);
  DrawSprite(SLOT_BLACK, kScreenCentreX, 450.0f, kScreenHalfWidth, 40.0f, 0.0f, 0.0f, 1.0f, 1.0f);

  SetAdditiveBlend();
  // Drawn with the alpha of the last step; the value is shared, so the pulse carries on from scene
  // to scene.
  SetQuadColour(AlphaWhite(g_HintPulseAlpha));
  StepHintPulse();
  DrawSprite(SLOT_HINT, 90.0f, 460.0f, 250.0f, 25.0f, 0.0f, 0.2f, 1.0f, 0.4f);
  SetQuadColour(kOpaqueWhite);

  if (++g_MenuNoiseFrame == 4) g_MenuNoiseFrame = 0;

  if (g_MenuTurning == 0) {
    MoveRightPanel();
    DrawChoicePanels();
  } else {
    // The panels and the zoom slide out afresh after every turn.
    for (MenuSprite& panel : g_MenuPanels) {
      panel.x = panel.y = 0.0f;
      panel.sizeX = panel.sizeY = 0.0f;
      panel.angle = 90.0f;
    }
    // A turn may start during the fade-in; holding the alpha at 0 while it runs cuts that fade
    // short.
    g_MenuFadeAlpha = 0;
  }
}
