// The scenes around play the frame switch runs: start (even code) and frame (odd code).
#pragma once
#include "platform/window.h"

void InitTitleScene(WindowHandle window);
void RunTitleScene(WindowHandle window);
void InitEndingScene(WindowHandle window);
void RunEndingScene(WindowHandle window);
void InitLogoScene(WindowHandle window);
void RunLogoScene(WindowHandle window);
void InitMovieScene(WindowHandle window);
void RunMovieScene(WindowHandle window);
void InitMenuScene(WindowHandle window);
void RunMenuScene(WindowHandle window);
void InitStageSelectScene(WindowHandle window);
void RunStageSelectScene(WindowHandle window);
void InitOptionsScene(WindowHandle window);
void RunOptionsScene(WindowHandle window);
