// The pause menu: four spinning item rings on the diagonal (resume, retry, stage select, menu), the
// sliding highlight and the exit flash. The rules open it; it closes by resume or the next stage load.
#include <cmath>

#include "play/pause_state.h"
#include "play/stage_leave.h"
#include "play/stage_state.h"
#include "play/stage_steps.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/shared_pictures.h"
#include "shell/sound.h"
#include "shell/sound_slots.h"
#include "shell/sprite.h"

// While g_Paused is 1, a call of UpdatePauseMenu draws the menu as the last call left it, then
// moves it on. g_PausePhase leads the opening: 0 grows and turns the rings, 1 spreads them, 2
// fades in the captions, 3 is at rest. A choice takes effect through shared flags such as
// g_Paused, g_LeaveStage and g_LeaveDestination, the last read by the stage fade to pick the next
// scene.
PELLOX_FILE_GLOBAL(float, g_PauseSpin);
PELLOX_FILE_GLOBAL(float, g_PauseCursorStep);

namespace {

constexpr int kItems = 4;

// Gives -3, -1, 1 and 3 times the spacing, for x and y alike: at the full 43 the items sit at
// -129, -43, 43 and 129, 86 apart.
float ItemOffset(int item) { return static_cast<float>(2 * item - 3) * g_PauseItemSpacing; }

void DrawMenu() {
  SetNormalBlend();
  SetQuadColour(0x78FFFFFFu);
  DrawFullScreen(SLOT_BLACK);
  SetQuadColour(0xFFFFFFFFu);

  float r = g_PauseRingSize;
  float h = g_PauseHighlightOffset;
  for (int i = 0; i < kItems; ++i) {
    float at = ItemOffset(i);
    SetNormalBlend();
    DrawSpriteRotated(SLOT_RINGS, kScreenCentreX + at, kScreenCentreY + at, r, r, g_PauseRingAngle * g_DegToRad, 0.0f,
                      0.0f, 0.25f, 1.0f);
    SetAdditiveBlend();
    if (g_PausePhase >= 1 && g_PauseFlashActive == 0) {
      // With the ring angle at rest at 45, the 0.01 added to g_PauseSpin per call turns the
      // highlight 0.45 degrees. All four passes draw it, and the additive blend sums the copies.
      float spin = g_PauseRingAngle * g_PauseSpin * g_DegToRad;
      DrawSpriteRotated(SLOT_RINGS, kScreenCentreX + h, kScreenCentreY + h, r / 2.0f, r / 2.0f, spin, 0.5f, 0.0f, 0.75f,
                        1.0f);
      DrawSpriteRotated(SLOT_RINGS, kScreenCentreX + h, kScreenCentreY + h, r / 2.0f - 5.0f, r / 2.0f - 5.0f, spin,
                        0.5f, 0.0f, 0.75f, 1.0f);
    }
    SetQuadColour(AlphaWhite(g_PauseItemAlpha[i]));
    float row = static_cast<float>(i + 6);
    DrawSprite(SLOT_CAPTIONS, kScreenCentreX + at, kScreenCentreY + at, 75.0f, 20.0f, 0.0f, row / 14.0f, 1.0f,
               (row + 1.0f) / 14.0f);
    SetQuadColour(0xFFFFFFFFu);
  }
}

// A call takes at most one step, so a long frame is not made up for. From 0 the size needs 8 steps
// and the angle 12, so the angle ends phase 0.
void StepOpening() {
  bool step = g_FrameTime - g_PauseStepTime > 20u;
  if (step) g_PauseStepTime = g_FrameTime;
  switch (g_PausePhase) {
    case 0:
      if (step) {
        g_PauseRingAngle += 4.0f;
        g_PauseRingSize += 8.0f;
      }
      if (g_PauseRingAngle > 45.0f) g_PauseRingAngle = 45.0f;
      if (g_PauseRingSize > 60.0f) g_PauseRingSize = 60.0f;
      if (g_PauseRingAngle >= 45.0f && g_PauseRingSize >= 60.0f) g_PausePhase = 1;
      break;
    case 1:
      if (step) g_PauseItemSpacing += 10.0f;
      if (g_PauseItemSpacing >= 43.0f) {
        g_PauseItemSpacing = 43.0f;
        g_PausePhase = 2;
      }
      g_PauseHighlightOffset = g_PauseItemSpacing - 172.0f;
      break;
    case 2:
      if (step) g_PauseItemAlpha[0] += 10;
      // Only the first caption waits for the step; the others gain 10 on every call once the one
      // before is above 50.
      for (int i = 1; i < kItems; ++i)
        if (g_PauseItemAlpha[i - 1] > 50) g_PauseItemAlpha[i] += 10;
      for (int& alpha : g_PauseItemAlpha)
        if (alpha > 255) alpha = 255;
      if (g_PauseItemAlpha[3] >= 255) g_PausePhase = 3;
      break;
    default:
      break;
  }
}

void Confirm(InputState& in) {
  PlayEffect(SOUND_PAUSE_CONFIRM);
  in.START = 0;
  switch (g_PauseSelection) {
    case 0:
      g_Paused = 0;
      break;
    case 1:
      g_PauseFlashActive = 1;
      g_QueueLength = 0;
      g_BallsInFlight = 0;
      g_PlacedTotal = 0;
      g_LaunchedTotal = 0;
      g_SavedShotCount = 0;
      StopAllSounds();
      g_SceneFrame = 0;
      break;
    default:
      g_PauseFlashActive = 1;
      g_LeaveStage = 1;
      // The first choice stands: confirming again while the stage is being left does not change
      // where it leads.
      if (g_LeaveDestination == LeaveChoice::NotChosen)
        g_LeaveDestination = g_PauseSelection == 2 ? LeaveChoice::StageSelect : LeaveChoice::Menu;
      StopAllSounds();
      break;
  }
  for (int& alpha : g_PauseItemAlpha) alpha = 0;
}

// The count runs 40, 38 and so on to 2; the sines of those degrees sum to about 7.02, and times
// 12.3 that glides about 86.4, close to the 86 between items. HandleInput takes no move or confirm
// during those 20 calls.
void MoveCursor(float step, int by) {
  g_PauseCursorCount = 40.0f;
  g_PauseCursorStep = step;
  g_PauseSelection += by;
  PlayEffect(SOUND_BLOCK_BREAK);
}

void HandleInput() {
  for (InputState& in : KeptDevices()) {
    if (in.START && g_PauseCursorCount == 0.0f) Confirm(in);
    if (in.UP && !g_LeaveStage && g_PauseCursorCount == 0.0f && g_PauseSelection > 0) MoveCursor(-12.3f, -1);
    if (in.DOWN && !g_LeaveStage && g_PauseCursorCount == 0.0f && g_PauseSelection < kItems - 1) MoveCursor(12.3f, 1);
  }
}

}  // namespace

void UpdatePauseMenu() {
  if (g_Paused == 1) {
    DrawMenu();
    g_PauseSpin += 0.01f;
    StepOpening();
    // Phase 1 sets the highlight offset on every call and would undo a glide, so input waits for
    // phase 2.
    if (g_PausePhase >= 2) HandleInput();
  }

  if (g_PauseCursorCount != 0.0f) {
    g_PauseHighlightOffset += std::sin(g_PauseCursorCount * g_DegToRad) * g_PauseCursorStep;
    g_PauseCursorCount -= 2.0f;
  }

  // Kept outside the g_Paused test, so a flash under way runs its 40 calls even if the pause ends.
  if (g_PauseFlashActive == 1) {
    g_PauseFlashSize += 20.0f;
    int sel = g_PauseSelection < 0 ? 0 : g_PauseSelection > kItems - 1 ? kItems - 1 : g_PauseSelection;
    float at = ItemOffset(sel);
    SetAdditiveBlend();
    DrawSpriteRotated(SLOT_RINGS, kScreenCentreX + at, kScreenCentreY + at, g_PauseFlashSize, g_PauseFlashSize,
                      g_PauseFlashSize, 0.0f, 0.0f, 0.25f, 1.0f);
    if (g_PauseFlashSize >= 800.0f) {
      g_PauseFlashSize = 0.0f;
      g_PauseFlashActive = 0;
    }
  }
}
