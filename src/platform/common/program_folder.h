// The folder of the running program, where the game keeps its content and its progress.
#pragma once
#include <string>

// The folder holding the program file itself, every symlink followed; empty when the system cannot tell.
std::string ProgramFolder();
