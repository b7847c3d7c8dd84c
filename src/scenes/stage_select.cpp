// Placeholder until this scene is built.
#include "shell/scenes.h"

void InitStageSelectScene(WindowHandle) {}
void RunStageSelectScene(WindowHandle) {}
