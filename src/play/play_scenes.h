// The two scenes of play the frame switch runs: start (even code) and frame (odd code).
#pragma once
#include "platform/window.h"

void InitStageScene(WindowHandle window);
void RunStageScene(WindowHandle window);
void InitHowToScene(WindowHandle window);
void RunHowToScene(WindowHandle window);
