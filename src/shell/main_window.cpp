// The main window's class, procedure and creation, the error box and the quit.
#include "shell/main_window.h"

#include <cstdarg>
#include <cstdio>

#include "platform/msgbox.h"
#include "shell/global_registry.h"

// Creates the 640 by 480 window, answers its messages and reports errors in a box. The program
// ends through the platform's quit message. Destroying the window, as ShowError does, leads there
// through MSG_DESTROY with code 0, while PostQuitMessage posts its own code directly.
PELLOX_FILE_GLOBAL(void*, g_hInstance, nullptr);
PELLOX_GLOBAL(WindowHandle, g_hWnd, nullptr);
const char g_AppName[7] = "Pellox";
PELLOX_GLOBAL(int32_t, g_FullScreenAnswer, 0);
PELLOX_GLOBAL(int32_t, g_Windowed, 0);

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case MSG_DESTROY:
      PlatformPostQuitMessage(0);
      return 0;
    case MSG_SETCURSOR:
      PlatformSetCursorVisible(false);
      return 0;
    case MSG_KEYDOWN:
      // Escape only posts MSG_CLOSE, which comes back here later and falls to the platform's
      // default handling.
      if (wParam == KEY_ESCAPE) PlatformPostMessage(window, MSG_CLOSE, 0, 0);
      return 0;
    default:
      return PlatformDefWindowProc(window, message, wParam, lParam);
  }
}

bool CreateMainWindow(void* instance, int) {
  g_hInstance = instance;
  // The class must be registered first, because the window is created by the same class name.
  if (!PlatformRegisterWindowClass(g_AppName, MainWindowProc)) return false;
  g_hWnd = PlatformCreateWindow(g_AppName, g_AppName, 0, 0, 640, 480);
  PlatformShowWindow(g_hWnd);
  PlatformSetCursorVisible(false);
  return true;
}

void ShowError(WindowHandle window, const char* format, ...) {
  char text[128];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // vsnprintf returns the length the whole text needed, so 128 or more means it was cut.
  if (n >= static_cast<int>(sizeof text)) {
    // Cut at a Shift-JIS character boundary: never leave half of a double-byte character.
    int len = 0;
    while (len < 127) {
      unsigned char c = static_cast<unsigned char>(text[len]);
      int width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
      // A two-byte character starting at byte 126 would need byte 127, which the terminator takes,
      // so the text ends at 126 bytes.
      if (len + width > 127) break;
      len += width;
    }
    text[len] = 0;
  }
  PlatformShowErrorBox(window, text, "ERROR");
  PlatformDestroyWindow(window);
}

void PostQuitMessage(int exitCode) { PlatformPostQuitMessage(exitCode); }
