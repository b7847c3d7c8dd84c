// Placeholder until this scene is built.
#include "shell/scenes.h"

void InitOptionsScene(WindowHandle) {}
void RunOptionsScene(WindowHandle) {}
