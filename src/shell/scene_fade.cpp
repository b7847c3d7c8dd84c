// The one step of every scene's fade-in and fade-out, as each scene's record describes them.
#include "shell/scene_fade.h"

#include "shell/frame.h"
#include "shell/sprite.h"

namespace {

// Advances a scene's fade by one frame, working only through the pointers in its SceneFade record.
// The fade-in step comes first and the fade-out overlay is drawn over it. The result then tells
// the scene whether to switch. From 255, the fade-in takes 85 drops of 3 to reach 0.
constexpr int32_t kFadeInStep = 3;
constexpr int32_t kFadeOpaque = 255;

void EndFadeIn(const SceneFade& fade) {
  *fade.inAlpha = 0;
  if (fade.fadingIn) *fade.fadingIn = 0;
}

void DrawFadeIn(const SceneFade& fade) {
  if (fade.underlay && g_FrameTime < *fade.underlayStamp + fade.underlayMs) fade.underlay();
  DrawFadeOverlay(*fade.inAlpha);
}

void StepFadeIn(const SceneFade& fade) {
  int32_t& alpha = *fade.inAlpha;
  if (fade.inEnd == FADE_IN_ENDS_BEFORE_STEP) {
    if (alpha <= 0)
      EndFadeIn(fade);
    else
      alpha -= kFadeInStep;
    if (!fade.fadingIn || *fade.fadingIn == 1) DrawFadeIn(fade);
    return;
  }
  alpha -= kFadeInStep;
  // An alpha already at 0 drops to -3 here and is put back to 0 before drawing.
  if (fade.inEnd == FADE_IN_ENDS_BEFORE_DRAW && alpha <= 0) EndFadeIn(fade);
  DrawFadeIn(fade);
  if (fade.inEnd == FADE_IN_ENDS_AFTER_DRAW && alpha <= 0) EndFadeIn(fade);
}

void StepFadeOut(const SceneFade& fade) {
  int32_t& alpha = *fade.outAlpha;
  // With alpha 250 and a step of 10, this cap draws 260 once and 255 the next frame, while the cap
  // after the step draws 255 at once.
  if (fade.outCap == FADE_OUT_CAPPED_BEFORE_STEP && alpha >= kFadeOpaque)
    alpha = kFadeOpaque;
  else
    alpha += fade.outStep;
  if (fade.outCap == FADE_OUT_CAPPED_AFTER_STEP && alpha >= kFadeOpaque) alpha = kFadeOpaque;
  DrawFadeOverlay(alpha);
}

}  // namespace

bool StepSceneFade(const SceneFade& fade) {
  const bool oneAlpha = fade.outAlpha == fade.inAlpha;
  // Without a flag, a one-alpha fade-in runs until the scene is leaving.
  const bool fadingIn = !fade.fadingIn || *fade.fadingIn == 1;
  if (!oneAlpha || (fadingIn && *fade.leaving == 0)) StepFadeIn(fade);
  const bool leaving = fade.leavingWhenSet ? *fade.leaving != 0 : *fade.leaving == 1;
  if (leaving) StepFadeOut(fade);
  return (oneAlpha || leaving) && *fade.outAlpha >= kFadeOpaque;
}
