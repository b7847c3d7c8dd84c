// The folder of the running program, where the game keeps its content and its progress.
#pragma once

// The folder holding the program file itself, every symlink followed, whatever the length of its path: an
// open descriptor of it (for fchdir and openat), kept for the rest of the run. The first call finds it, so
// make it before anything changes the working folder. -1, with the reason in why, when nothing leads to it.
int ProgramFolder(const char** why = nullptr);
