/*
 * Bounces one shared alpha between 0 and 254 in steps of 2, so a full swing takes 254 calls.
 */
#include "scenes/hint_pulse.h"

#include "shell/global_registry.h"

PELLOX_GLOBAL(int32_t, g_HintPulseAlpha, 0);
PELLOX_FILE_GLOBAL(int32_t, g_HintPulseStep, 2);

bool StepHintPulse() {
  g_HintPulseAlpha += g_HintPulseStep;
  if (g_HintPulseAlpha > 253) {
    g_HintPulseStep = -g_HintPulseStep;
  } else if (g_HintPulseAlpha < 2) {
    g_HintPulseStep = -g_HintPulseStep;
    return true;
  }
  return false;
}
