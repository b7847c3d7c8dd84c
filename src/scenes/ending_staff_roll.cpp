// The staff roll: thirteen lines, each fading in, holding, fading out and pausing; line 11 is the
// credits image, and reaching line 13 ends the scene.
#include "scenes/ending.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/pictures.h"
#include "shell/sprite.h"

PELLOX_GLOBAL(int32_t, g_StaffLine, 0);
PELLOX_GLOBAL(int32_t, g_StaffPhase, 0);
PELLOX_GLOBAL(int32_t, g_StaffAlpha, 0);
PELLOX_GLOBAL(uint32_t, g_StaffPhaseTime, 0);

namespace {

constexpr uint32_t kStaffHoldMs = 1500;  // both the hold and the pause

}  // namespace

void DrawStaffRoll() {
  if (g_StaffPhase == 0) g_StaffAlpha += 3;
  if (g_StaffAlpha >= 252 && g_StaffPhase == 0) {
    g_StaffAlpha = 255;
    g_StaffPhaseTime = g_FrameTime;
    g_StaffPhase = 1;
  }
  if (g_StaffPhase == 1 && g_FrameTime > g_StaffPhaseTime + kStaffHoldMs) g_StaffPhase = 2;
  if (g_StaffPhase == 2) g_StaffAlpha -= 3;
  if (g_StaffAlpha <= 3 && g_StaffPhase == 2) {
    g_StaffAlpha = 0;
    g_StaffPhaseTime = g_FrameTime;
    g_StaffPhase = 3;
  }
  if (g_StaffPhase == 3 && g_FrameTime > g_StaffPhaseTime + kStaffHoldMs) {
    g_StaffPhase = 0;
    g_StaffLine += 1;
  }

  SetAdditiveBlend();
  SetQuadColour(AlphaWhite(g_StaffAlpha));
  if (g_StaffLine == kStaffLineCount) g_EndingLeave = 1;
  if (g_StaffLine == kStaffCreditsLine) {
    DrawSprite(ENDING_SLOT_CREDITS, kScreenCentreX, kScreenCentreY, 240.0f, 180.0f, 0.0f, 0.0f, 1.0f, 1.0f);
  } else if (g_StaffLine < kStaffLineCount) {
    float n = static_cast<float>(g_StaffLine);
    DrawSprite(ENDING_SLOT_STAFF, kScreenCentreX, kScreenCentreY, kScreenHalfWidth, 40.0f, 0.0f, n / 13.0f, 1.0f,
               (n + 1.0f) / 13.0f);
  }
}
