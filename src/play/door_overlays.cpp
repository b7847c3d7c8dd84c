// The stage's curtain: the intro, clear and miss doors over the clear and fail tests, the reload after a
// miss, and the shake of the signs.
#include "play/door_overlays.h"

#include <cstdlib>

#include "play/clear_fail_and_save.h"
#include "play/door_state.h"
#include "play/stage_globals.h"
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

// Moves the stage's door pictures and decides by their timing when a clear is saved, a missed
// stage is reloaded and the intro ends. RunDoorOverlays runs the clear and fail tests before the
// doors that depend on them, and door positions carry over between frames in globals. Nearly
// closed doors raise g_ShakeTrigger, which UpdateScreenShake turns into offsets for the signs and
// the stage number. Scene differences come in through DoorOverlayRules, and holding SPACE cuts the
// waits short.
PELLOX_FILE_GLOBAL(float, g_IntroDoorY, 240.0f);

namespace {

// The label cell after the stage number: st, nd, rd by the last digit, th for the rest and for 11 to 13.
float OrdinalCell(int32_t n) {
  const int32_t last = n % 10;
  if (n % 100 / 10 == 1 || last < 1 || last > 3) return 3.0f;
  return static_cast<float>(last - 1);
}

void DrawSign(int slot) {
  DrawSprite(slot, kScreenCentreX + g_ShakeX, kScreenCentreY + g_ShakeY, kScreenHalfWidth, kScreenHalfHeight, 0.0f,
             0.0f, 1.0f, 1.0f);
}

void RunClearOverlay(const DoorOverlayRules& rules) {
  float y = g_ClearDoorY;
  DrawSprite(SLOT_CLEAR_UP, g_ClearDoorX, y, 321.0f, 240.75f, 0.0f, 0.0f, 1.0f, 1.0f);
  DrawSprite(SLOT_CLEAR_DOWN, g_ClearDoorX, 480.0f - y, 321.0f, 241.75f, 0.0f, 0.0f, 1.0f, 1.0f);
  // Steps of 20 from -240 reach 220 and then 240, so one frame per closing falls in this band and
  // triggers the shake.
  if (y >= 210.0f && y <= 230.0f) g_ShakeTrigger = 1;
  if (y >= 230.0f) {
    y = kScreenCentreY;
    DrawSign(SLOT_CLEAR_SIGN);
  } else if (g_FrameTime > g_TargetSeenTime + kClearDoorsCloseAfterMs) {
    y += 20.0f;
  }
  g_ClearDoorY = y;

  bool space = AnyDeviceHolds(&InputState::SPACE);
  // The callback must set g_ClearSaved, as SaveClear does, or it would run again on later frames.
  // SPACE makes the save and the leave step fall in one frame, so the save has to stay first.
  if ((g_FrameTime > g_TargetSeenTime + kClearSaveAfterMs || space) && g_ClearSaved == 0) rules.saveClear();
  if (g_FrameTime > g_TargetSeenTime + kClearLeaveAfterMs || space) {
    g_Cleared = 0;
    g_ClearDoorX = 320.0f;
    g_ClearDoorY = -240.0f;
    if (rules.leaveClear) rules.leaveClear();
    g_StageLoadPending = 1;
  }
}

void RunFailOverlay(const DoorOverlayRules& rules) {
  float y = g_MissDoorY;
  DrawSprite(SLOT_MISS_UP, g_MissDoorX, y, kScreenHalfWidth, kScreenHalfHeight, 0.0f, 0.0f, 1.0f, 0.98f);
  DrawSprite(SLOT_MISS_DOWN, g_MissDoorX, 480.0f - y, kScreenHalfWidth, kScreenHalfHeight, 0.0f, 0.0f, 1.0f, 1.0f);
  if (y >= 210.0f && y <= 230.0f) g_ShakeTrigger = 1;
  if (y >= 230.0f) {
    y = kScreenCentreY;
    DrawSign(SLOT_MISS_SIGN);
  } else {
    y += 20.0f;
  }
  g_MissDoorY = y;

  bool space = AnyDeviceHolds(&InputState::SPACE);
  if ((g_FrameTime > g_FailCheckTime + kFailReloadAfterMs && g_FailReloadDone == 0) || space) {
    g_StageLoadPending = 1;
    g_FailReloadDone = 1;
  }
  if (g_FrameTime > g_FailCheckTime + rules.failLeaveAfter || space) {
    g_Failed = 0;
    g_MissDoorX = 320.0f;
    g_MissDoorY = -240.0f;
    g_FailReloadDone = 0;
    // The fresh stamp ends TestFail's hold. With a check at 10000 and the stage's rules, the doors
    // leave after 13000; the old stamp would keep setting g_Failed until 13500.
    g_FailCheckTime = g_FrameTime;
  }
}

void RunIntroOverlay(const DoorOverlayRules& rules) {
  float x = g_IntroDoorX;
  float y = g_IntroDoorY;
  uint32_t t = g_StageStartTime;
  DrawSprite(rules.introRightSlot, 638.0f - x, y, 324.0f, 243.0f, 0.02f, 0.0f, 1.0f, 1.0f);
  DrawSprite(rules.introLeftSlot, x + 2.0f, y, 324.0f, 243.0f, 0.0f, 0.0f, 1.0f, 1.0f);

  if (g_FrameTime < t + rules.introClosingUntil) {
    if (x >= 290.0f && x <= 310.0f) {
      if (g_FirstIntro == 0 || !rules.firstIntroSilent)
        g_ShakeTrigger = 1;
      else
        g_FirstIntro = 0;
    }
    if (x >= 310.0f) {
      x = kScreenCentreX;
      DrawSign(rules.introSignSlot);
    } else {
      x += 20.0f;
    }
  }
  bool space = AnyDeviceHolds(&InputState::SPACE);
  if ((g_FrameTime > t + kIntroOpeningFromMs && g_FrameTime < t + kIntroOpeningUntilMs) || space) {
    // Steps of 13 do not land on the stop exactly: -304 goes to -317, and the next frame sets
    // introOpenStop.
    if (x <= -310.0f)
      x = rules.introOpenStop;
    else
      x -= 13.0f;
    if (g_DoorSoundPlayed == 0) {
      PlayEffect(SOUND_DOORS_OPEN);
      g_DoorSoundPlayed = 1;
    }
  }
  if (g_FrameTime > t + rules.introEndAfter || space) {
    g_IntroActive = 0;
    g_DoorSoundPlayed = 0;
  }
  g_IntroDoorX = x;
  if (rules.drawStageNumber) DrawDoorStageNumber(x, y, g_ShakeX, g_ShakeY);
}

}  // namespace

// Digit 1 is in column 0. Stage 23 takes column 2 for its ones, column 1 for its tens and label
// cell 2, u 0.4 to 0.6.
void DrawDoorStageNumber(float x, float y, float shakeX, float shakeY) {
  int32_t n = g_StageNo;
  float o = static_cast<float>(n % 10 - 1);
  float t = static_cast<float>(n / 10 - 1);
  float c = OrdinalCell(n);
  DrawSprite(SLOT_DOOR_NUMBERS, x - 200.0f + shakeX, y + shakeY, 30.0f, 50.0f, o / 10.0f, 0.02f, (o + 1.02f) / 10.0f,
             0.5f);
  DrawSprite(SLOT_DOOR_NUMBERS, x - 260.0f + shakeX, y + shakeY, 30.0f, 50.0f, t / 10.0f, 0.02f, (t + 1.02f) / 10.0f,
             0.5f);
  DrawSprite(SLOT_DOOR_NUMBERS, x - 120.0f + shakeX, y + shakeY, 60.0f, 50.0f, c / 5.0f, 0.52f, (c + 1.0f) / 5.0f,
             1.0f);
}

// failHeldUntil must stay above failLeaveAfter: if the hold ended first, a reloaded stage with a
// filled queue would clear g_Failed before the leave step had reset the miss doors.
const DoorOverlayRules kStageDoorRules = {
    .failHeldUntil = 3500,
    .failLeaveAfter = 3000,
    .introRightSlot = SLOT_INTRO_RIGHT,
    .introLeftSlot = SLOT_INTRO_LEFT,
    .introSignSlot = SLOT_INTRO_SIGN,
    .introClosingUntil = kIntroOpeningFromMs,  // closing until they open
    .firstIntroSilent = true,
    .introOpenStop = -320.0f,
    .introEndAfter = kIntroOpeningUntilMs,  // gone once open
    .drawStageNumber = true,
    .saveClear = SaveClear,
    .leaveClear = nullptr,
};

// TestClear goes first because TestFail reads g_Cleared.
void RunDoorOverlays(const DoorOverlayRules& rules) {
  SetNormalBlend();
  TestClear();
  if (g_Cleared == 1) RunClearOverlay(rules);
  TestFail(rules.failHeldUntil);
  if (g_Failed == 1) RunFailOverlay(rules);
  if (g_IntroActive == 1) RunIntroOverlay(rules);
}

void UpdateStageOverlays() { RunDoorOverlays(kStageDoorRules); }

void UpdateScreenShake() {
  if (g_ShakeTrigger != 1) return;
  if (g_DoorSoundPlayed == 0) {
    PlayEffect(SOUND_SIGN_SHAKE);
    g_DoorSoundPlayed = 1;
  }
  if (g_ShakeFrames < 1) g_ShakeFrames = 1;
  // The range shrinks with the count: 20 gives offsets 0 to 19, and the last frame takes % 1,
  // which leaves the sign at rest at 0.
  g_ShakeX = static_cast<float>(std::rand() % g_ShakeFrames);
  g_ShakeY = static_cast<float>(std::rand() % g_ShakeFrames);
  g_ShakeFrames -= 1;
  if (g_ShakeFrames == 0) {
    g_ShakeTrigger = 0;
    g_DoorSoundPlayed = 0;
    g_ShakeFrames = 20;
  }
}
