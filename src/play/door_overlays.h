// Helpers of the door overlays shared with the fades.
#pragma once

// The stage number and its label as the closed intro doors show them, the left door at x.
void DrawDoorStageNumber(float x, float y, float shakeX, float shakeY);
