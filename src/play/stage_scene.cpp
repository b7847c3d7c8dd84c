// Placeholder until this scene is built.
#include "shell/scenes.h"

void InitStageScene(WindowHandle) {}
void RunStageScene(WindowHandle) {}
