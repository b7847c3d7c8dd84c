// A scene's fade: the fade picture over the whole screen, thinning away after the scene starts (the
// fade-in) and thickening again once the scene is to be left (the fade-out), whose full opacity is the
// scene's moment to switch. The scenes' fades differ in the points below, each scene's record says how.
#pragma once
#include <cstdint>

// Where the fade-in's end (its alpha set to 0, its flag cleared) falls in the frame. Its alpha drops by 3
// a frame from 255.
enum FadeInEnd : uint8_t {
  // At 0 or less it ends instead of dropping; its overlay is drawn while its flag is 1 after that (every
  // frame, at 0 too, where it has no flag).
  FADE_IN_ENDS_BEFORE_STEP,
  // It drops, ends at 0 or less, then draws: the menu's turns set its alpha to 0 and it must not draw
  // below that.
  FADE_IN_ENDS_BEFORE_DRAW,
  // It drops, draws, then ends at 0 or less.
  FADE_IN_ENDS_AFTER_DRAW,
};

// How the fade-out's alpha is held at 255.
enum FadeOutCap : uint8_t {
  FADE_OUT_UNCAPPED,
  FADE_OUT_CAPPED_AFTER_STEP,   // it rises, then at 255 or more it is set to 255
  FADE_OUT_CAPPED_BEFORE_STEP,  // at 255 or more it is set to 255 instead of rising
};

// One scene's fade, over the scene's own globals. With one alpha for both (outAlpha == inAlpha) the
// fade-out turns the overlay back up from wherever the fade-in stands: the fade-in runs only while its
// flag is 1 (or it has none) and the scene is not leaving, and the scene switches whenever that alpha
// reaches 255. With two, the fade-in runs on in every frame under the fade-out, and the switch comes only
// while leaving.
struct SceneFade {
  int32_t* inAlpha;
  uint8_t* fadingIn;  // 1 while the fade-in runs; null: no flag
  FadeInEnd inEnd;
  // Drawn under the fade-in's overlay while g_FrameTime < *underlayStamp + underlayMs (32-bit unsigned);
  // null: nothing.
  void (*underlay)();
  const uint32_t* underlayStamp;
  uint32_t underlayMs;
  int32_t* outAlpha;
  const uint8_t* leaving;  // the fade-out runs while it is 1
  bool leavingWhenSet;     // ... or, where this is set, while it is not 0
  int32_t outStep;         // the fade-out's rise a frame
  FadeOutCap outCap;
};

// A fade with one alpha for both ways, the fade-out rising by outStep a frame.
constexpr SceneFade OneOverlayFade(int32_t* alpha, uint8_t* fadingIn, const uint8_t* leaving, FadeInEnd inEnd,
                                   int32_t outStep, FadeOutCap outCap) {
  return {.inAlpha = alpha,
          .fadingIn = fadingIn,
          .inEnd = inEnd,
          .outAlpha = alpha,
          .leaving = leaving,
          .outStep = outStep,
          .outCap = outCap};
}

// One frame of the fade, its overlays drawn; true when the scene is to switch now.
bool StepSceneFade(const SceneFade& fade);
