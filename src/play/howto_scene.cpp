// Placeholder until this scene is built.
#include "shell/scenes.h"

void InitHowToScene(WindowHandle) {}
void RunHowToScene(WindowHandle) {}
