// Placeholder until this scene is built.
#include "shell/scenes.h"

void InitMenuScene(WindowHandle) {}
void RunMenuScene(WindowHandle) {}
