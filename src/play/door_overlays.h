// Helpers of the door overlays and the fades, shared by the stage scene and the how-to scene.
#pragma once
#include <cstdint>

// What tells one scene's doors from the other's: timings (ms after their stamp), pictures, and what
// happens behind the closed clear doors.
struct DoorOverlayRules {
  uint32_t failHeldUntil;   // the miss doors stay up from 2000 ms to this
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
extern const DoorOverlayRules g_StageDoorRules;

// The clear and fail tests and the clear, miss and intro doors, in that order, by the given rules.
void RunDoorOverlays(const DoorOverlayRules& rules);
// The stage number and its label as the closed intro doors show them, the left door at x.
void DrawDoorStageNumber(float x, float y, float shakeX, float shakeY);

// One step of the fade-in: while it runs, the closed intro sign (with the stage number if asked) lies
// under the fading overlay for the first 2750 ms after the stage load.
void RunFadeIn(int signSlot, bool drawStageNumber);
// One step of the fade-out, drawn; true once it is fully opaque.
bool StepFadeOut();
