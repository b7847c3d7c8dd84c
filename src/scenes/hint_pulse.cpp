#include "scenes/hint_pulse.h"

#include "shell/global_registry.h"

int32_t g_HintPulseAlpha = 0;
int32_t g_HintPulseStep = 2;
PELLOX_GLOBAL(g_HintPulseAlpha);
PELLOX_GLOBAL(g_HintPulseStep);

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
