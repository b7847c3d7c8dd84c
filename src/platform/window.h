// The one game window and its message queue: peek / get / dispatch, posting, the window procedure.
#pragma once
#include <cstdint>

struct PlatformWindow;
using WindowHandle = PlatformWindow*;

// Message codes the game's window procedure sees.
enum : uint32_t {
  MSG_NULL = 0,
  MSG_DESTROY = 1,    // the window is being destroyed
  MSG_CLOSE = 2,      // close requested (window manager, Alt+F4, or posted)
  MSG_QUIT = 3,       // ends the message loop; wParam is the exit code
  MSG_SETCURSOR = 4,  // the pointer is over the window
  MSG_KEYDOWN = 5,    // wParam is the key code (KEY_ESCAPE for Esc); repeats are not sent
};
enum : uintptr_t { KEY_ESCAPE = 0x1B };

struct Message {
  WindowHandle window;
  uint32_t message;
  uintptr_t wParam;
  intptr_t lParam;
};

using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Registers the procedure that receives the messages of windows of this class. False on failure.
bool PlatformRegisterWindowClass(const char* className, WindowProc proc);
// Creates the borderless window (not yet shown). Null on failure.
WindowHandle PlatformCreateWindow(const char* className, const char* title, int x, int y, int width, int height);
void PlatformShowWindow(WindowHandle window);
// Sends MSG_DESTROY to the procedure and removes the window; a destroyed window is ignored.
void PlatformDestroyWindow(WindowHandle window);
bool PlatformIsWindow(WindowHandle window);
void PlatformSetWindowTitle(WindowHandle window, const char* sjisTitle);
void PlatformSetCursorVisible(bool visible);

// True when a message is waiting; the message stays queued.
bool PlatformPeekMessage(Message* out);
// Takes the next message, waiting for one; returns 0 for MSG_QUIT, non-zero otherwise.
int PlatformGetMessage(Message* out);
void PlatformDispatchMessage(const Message* msg);
void PlatformPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void PlatformPostQuitMessage(int exitCode);
// Default handling: MSG_CLOSE destroys the window; everything else returns 0.
intptr_t PlatformDefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
