// Placeholder until this scene is built.
#include "shell/scenes.h"

void InitEndingScene(WindowHandle) {}
void RunEndingScene(WindowHandle) {}
