// The pulsing hint strip shared by the title, menu, stage select and options.
#pragma once
#include <cstdint>

extern int32_t g_HintPulseAlpha;

// Advances the pulse; true when it turned at its low end.
bool StepHintPulse();
