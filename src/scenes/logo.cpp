// Placeholder until this scene is built.
#include "shell/scenes.h"

void InitLogoScene(WindowHandle) {}
void RunLogoScene(WindowHandle) {}
void InitMovieScene(WindowHandle) {}
void RunMovieScene(WindowHandle) {}
