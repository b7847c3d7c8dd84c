// The main window: its handle and the start-up answer, its class and procedure, the error box that destroys
// it and the quit. Every file that reports an error or reads the window stands above this one.
#pragma once
#include <cstdint>

#include "platform/window.h"

extern WindowHandle g_hWnd;
extern const char g_AppName[7];
extern int32_t g_FullScreenAnswer;
extern int32_t g_Windowed;

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
bool CreateMainWindow(void* instance, int showCmd);
// Shows the formatted text (cut to 127 bytes at a character boundary) in the "ERROR" box and destroys the
// window; the caller carries on, and the program ends when the message loop next turns.
void ShowError(WindowHandle window, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Ends the message loop with the exit code (the menu's quit).
void PostQuitMessage(int exitCode);
