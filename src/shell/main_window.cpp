// Start-up in its fixed order, the message loop, the shut-down, the window procedure and the error box.
#include "shell/main_window.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/msgbox.h"
#include "play/progress_file.h"
#include "shell/frame.h"
#include "shell/global_registry.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/movie.h"
#include "shell/sound.h"
#include "shell/sprite.h"

void* g_hInstance = nullptr;
PELLOX_GLOBAL(g_hInstance);
WindowHandle g_hWnd = nullptr;
PELLOX_GLOBAL(g_hWnd);
const char g_AppName[7] = "Pellox";
int32_t g_FullScreenAnswer = 0;
int32_t g_Windowed = 0;
PELLOX_GLOBAL(g_FullScreenAnswer);
PELLOX_GLOBAL(g_Windowed);

namespace {

// A start-up step failed: start-up ends, with its reason on the debugger output (steps that fail with an error
// box have shown theirs too).
int EndStartUp(const char* why) {
  char text[96];
  std::snprintf(text, sizeof text, "start-up ended: %s\n", why);
  PlatformDebugOutput(text);
  return 0;
}

}  // namespace

int WinMain(void* instance, void*, char*, int showCmd) {
  g_FullScreenAnswer = PlatformAskYesNo(g_hWnd, "フルスクリーンで表示しますか？", "ゲームタイトル");
  if (g_FullScreenAnswer == ANSWER_YES)
    g_Windowed = 0;
  else if (g_FullScreenAnswer == ANSWER_NO)
    g_Windowed = 1;
  if (!CreateMainWindow(instance, showCmd)) return EndStartUp("the window class cannot be registered");
  // A window that could not be created cannot host the device: treat it as a start-up failure.
  if (!g_hWnd) return EndStartUp("the window cannot be made");
  if (InitDirect3D(g_hWnd, g_Windowed) != 0) return EndStartUp("no drawing device can be made");
  if (!InitMusic()) return EndStartUp("the sound cannot be set up");
  if (!InitInput()) return EndStartUp("the keyboard cannot be read");
  if (CreateGameFont() != 0) return EndStartUp("the game font cannot be made");
  InitQuadTemplates();
  std::srand(static_cast<unsigned>(PlatformCalendarSeconds()));
  // A progress write cut off in an earlier run leaves its temporary file behind.
  RemoveStaleProgressFiles();

  Message msg;
  for (;;) {
    if (PlatformPeekMessage(&msg)) {
      if (PlatformGetMessage(&msg) == 0) break;
      PlatformDispatchMessage(&msg);
    } else {
      RunFrame(g_hWnd);
      PlatformSleep(10);
    }
  }

  ReleaseMovie();
  ReleaseDirect3D();
  StopAndFreeSounds();
  CloseMusic();
  ReleaseInput();
  return static_cast<int>(msg.wParam);
}

intptr_t MainWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case MSG_DESTROY:
      PlatformPostQuitMessage(0);
      return 0;
    case MSG_SETCURSOR:
      PlatformSetCursorVisible(false);
      return 0;
    case MSG_KEYDOWN:
      if (wParam == KEY_ESCAPE) PlatformPostMessage(window, MSG_CLOSE, 0, 0);
      return 0;
    default:
      return PlatformDefWindowProc(window, message, wParam, lParam);
  }
}

bool CreateMainWindow(void* instance, int) {
  g_hInstance = instance;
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
  if (n >= static_cast<int>(sizeof text)) {
    // Cut at a Shift-JIS character boundary: never leave half of a double-byte character.
    int len = 0;
    while (len < 127) {
      unsigned char c = static_cast<unsigned char>(text[len]);
      int width = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
      if (len + width > 127) break;
      len += width;
    }
    text[len] = 0;
  }
  PlatformShowErrorBox(window, text, "ERROR");
  PlatformDestroyWindow(window);
}

void PostQuitMessage(int exitCode) { PlatformPostQuitMessage(exitCode); }
