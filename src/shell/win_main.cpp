// Start-up in its fixed order, the message loop and the shut-down.
#include "shell/win_main.h"

#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "shell/frame.h"
#include "shell/game_hooks.h"
#include "shell/graphics.h"
#include "shell/input.h"
#include "shell/main_window.h"
#include "shell/movie.h"
#include "shell/sound.h"
#include "shell/sprite.h"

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
  InitGame();  // the steps of the layers above the shell, last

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
