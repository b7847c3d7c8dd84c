// Helpers of the door overlays and the fades, shared by the stage scene and the how-to scene.
#pragma once
#include <cstdint>

#include "play/clear_fail_and_save.h"
#include "play/stage_state.h"
#include "shell/scene_fade.h"

// The doors' times that both scenes share, in ms after their stamps: g_TargetSeenTime for the clear
// doors, g_FailCheckTime for the miss doors, g_StageStartTime for the intro doors.
constexpr uint32_t kClearDoorsCloseAfterMs = 100;
constexpr uint32_t kClearSaveAfterMs = 2500;    // the save step, behind the closed clear doors
constexpr uint32_t kClearLeaveAfterMs = 3000;   // the clear's leave step: the doors go, a stage is loaded
constexpr uint32_t kIntroOpeningFromMs = 2750;  // the intro doors open; the fade-in's sign shows until here
constexpr uint32_t kIntroOpeningUntilMs = 3500;

// What tells one scene's doors from the other's: timings (ms after their stamp), pictures, and what
// happens behind the closed clear doors.
struct DoorOverlayRules {
  uint32_t failHeldUntil;   // the miss doors stay up from kFailReloadAfterMs to this
  uint32_t failLeaveAfter;  // the miss doors' leave step
  int introRightSlot;
  int introLeftSlot;
  int introSignSlot;
  uint32_t introClosingUntil;
  bool firstIntroSilent;  // the first closing of a visit does not shake
  float introOpenStop;    // where the opening doors stop once at -310 or beyond
  uint32_t introEndAfter;
  bool drawStageNumber;
  void (*saveClear)();   // the save step, once per clear; it raises g_StageLoadPending
  void (*leaveClear)();  // the clear's leave step, before the reload; may be null
};

// The clear and fail tests and the clear, miss and intro doors, in that order, by the given rules.
void RunDoorOverlays(const DoorOverlayRules& rules);
// The stage number and its label as the closed intro doors show them, the left door at x.
void DrawDoorStageNumber(float x, float y, float shakeX, float shakeY);

// The fade of both scenes, over the stage-play state: two overlays, the fade-out held at 255, and the
// scene's closed intro sign (drawn by underlay) under the fade-in until the intro doors open.
constexpr SceneFade PlayFade(void (*underlay)(), bool leavingWhenSet) {
  return {.inAlpha = &g_FadeInAlpha,
          .fadingIn = &g_FadeInActive,
          .inEnd = FADE_IN_ENDS_BEFORE_STEP,
          .underlay = underlay,
          .underlayStamp = &g_StageStartTime,
          .underlayMs = kIntroOpeningFromMs,
          .outAlpha = &g_FadeOutAlpha,
          .leaving = &g_LeaveStage,
          .leavingWhenSet = leavingWhenSet,
          .outStep = 3,
          .outCap = FADE_OUT_CAPPED_BEFORE_STEP};
}
