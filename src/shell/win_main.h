// The program: start-up in its fixed order, the message loop and the shut-down.
#pragma once

int WinMain(void* instance, void* prevInstance, char* cmdLine, int showCmd);
