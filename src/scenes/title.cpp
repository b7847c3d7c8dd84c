// Placeholder until this scene is built.
#include "shell/scenes.h"

void InitTitleScene(WindowHandle) {}
void RunTitleScene(WindowHandle) {}
