// The native window, the event pump that feeds the message queue and the keyboard, and the message boxes.
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "platform/device.h"
#include "platform/msgbox.h"
#include "platform/sdl/sdl_internal.h"

namespace {

SDL_Window* s_Window = nullptr;

// Xlib's default handler ends the program on any X protocol error, and a broken OpenGL driver raises one while
// SDL makes an OpenGL window or context. Those steps run with a handler that only counts, so the game can fall
// back to drawing without OpenGL. Xlib is the one SDL already loaded; other video drivers need no trap.
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
int s_XErrors = 0;
XErrorHandlerFn s_PreviousXHandler = nullptr;
bool s_Trapping = false;

int CountXError(Display*, XErrorEvent*) {
  ++s_XErrors;
  return 0;
}

using SetXErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
SetXErrorHandlerFn XlibSetErrorHandler() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return nullptr;
  static void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  return xlib ? reinterpret_cast<SetXErrorHandlerFn>(dlsym(xlib, "XSetErrorHandler")) : nullptr;
}

// The requests made so far reach the server and their errors come back before the trap is lifted.
void SyncX(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  static void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  auto sync = xlib ? reinterpret_cast<int (*)(Display*, int)>(dlsym(xlib, "XSync")) : nullptr;
  if (sync) sync(info.info.x11.display, 0);
}

bool CreateNative(const char* utf8Title, int x, int y, int width, int height) {
  // SDL would start its video again on its own, on whichever driver it finds: without a display that is one
  // that shows nothing.
  if (s_Window || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  // Hidden until shown; OpenGL-capable when OpenGL may draw and the driver has it, a plain window for the
  // reference device otherwise (an OpenGL window alone loads the driver, a software one included).
  Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
  SdlTrapXErrors(true);
  if (SdlWindowWantsOpenGl()) s_Window = SDL_CreateWindow(utf8Title, x, y, width, height, flags | SDL_WINDOW_OPENGL);
  if (SdlTrapXErrors(false) && s_Window) {
    std::fprintf(stderr, "OpenGL: the driver failed while the window was made; drawing without it\n");
    SdlTrapXErrors(true);
    SDL_DestroyWindow(s_Window);
    SdlTrapXErrors(false);
    s_Window = nullptr;
  }
  if (!s_Window) s_Window = SDL_CreateWindow(utf8Title, x, y, width, height, flags);
  if (!s_Window) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

void DestroyNative() {
  if (!s_Window) return;
  // The game releases its pictures and the device only after its window is gone (that is its shut-down
  // order); OpenGL cannot outlive the window it draws into, so the device lets go of it first.
  SdlDeviceWindowClosing(s_Window);
  SDL_DestroyWindow(s_Window);
  s_Window = nullptr;
}

void Show() {
  if (s_Window) SDL_ShowWindow(s_Window);
}

void SetTitle(const char* utf8Title) {
  if (s_Window) SDL_SetWindowTitle(s_Window, utf8Title);
}

void SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

// Turns one SDL event into queued messages and keyboard events; returns how many messages it queued.
int HandleEvent(const SDL_Event& e, bool* cursorPosted) {
  WindowHandle window = PlatformCurrentWindow();
  auto post = [window](uint32_t message, uintptr_t wParam) {
    if (!window) return 0;
    PlatformPostMessage(window, message, wParam, 0);
    return 1;
  };
  switch (e.type) {
    case SDL_QUIT:
      return post(MSG_CLOSE, 0);
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) return post(MSG_CLOSE, 0);
      if (e.window.event == SDL_WINDOWEVENT_ENTER && !*cursorPosted) {
        *cursorPosted = true;
        return post(MSG_SETCURSOR, 0);
      }
      return 0;
    case SDL_MOUSEMOTION:
      // The pointer moving over the window asks for its cursor; once per pump is enough.
      if (*cursorPosted) return 0;
      *cursorPosted = true;
      return post(MSG_SETCURSOR, 0);
    case SDL_KEYDOWN:
      SdlInputKey(e.key.keysym.scancode, true, e.key.repeat != 0);
      if (e.key.repeat) return 0;
      if (e.key.keysym.sym == SDLK_ESCAPE) return post(MSG_KEYDOWN, KEY_ESCAPE);
      // Without a window manager nobody else turns Alt+F4 into a close request.
      if (e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT)) return post(MSG_CLOSE, 0);
      return 0;
    case SDL_KEYUP:
      SdlInputKey(e.key.keysym.scancode, false, false);
      return 0;
    default:
      return 0;
  }
}

// A quit signal closes the window once, as the window manager's close button would.
int PostSignalledClose() {
  static bool s_Posted = false;
  WindowHandle window = PlatformCurrentWindow();
  if (s_Posted || !window || !SdlQuitSignalled()) return 0;
  s_Posted = true;
  PlatformPostMessage(window, MSG_CLOSE, 0, 0);
  return 1;
}

void PumpEvents(bool wait) {
  bool cursorPosted = false;
  int posted = PostSignalledClose();
  SDL_Event e;
  while (SDL_PollEvent(&e)) posted += HandleEvent(e, &cursorPosted);
  while (wait && posted == 0) {
    // Woken now and then to see whether a signal came; a wait that fails at once (the event system is
    // gone) must not spin either.
    if (SDL_WaitEventTimeout(&e, 100))
      posted += HandleEvent(e, &cursorPosted);
    else
      SDL_Delay(10);
    posted += PostSignalledClose();
  }
}

int AskYesNo(const char* utf8Text, const char* utf8Caption) {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, ANSWER_YES, "はい"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, ANSWER_NO, "いいえ"},
  };
  const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                  s_Window,
                                  utf8Caption,
                                  utf8Text,
                                  2,
                                  buttons,
                                  nullptr};
  int id = -1;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return ANSWER_NONE;  // no display: start-up ends at the window
  SdlAudioSettle();
  SdlPrepareBoxLocale();
  SdlBoxOpening();
  const int shown = SDL_ShowMessageBox(&box, &id);
  SdlBoxClosed();
  if (shown < 0) {
    std::fprintf(stderr, "SDL_ShowMessageBox: %s\n", SDL_GetError());
    return ANSWER_NONE;
  }
  return id == ANSWER_YES || id == ANSWER_NO ? id : ANSWER_NONE;
}

void ErrorBox(const char* utf8Text, const char* utf8Caption) {
  SdlAudioSettle();
  bool shown = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    SdlPrepareBoxLocale();
    SdlBoxOpening();
    shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, utf8Caption, utf8Text, s_Window) == 0;
    SdlBoxClosed();
  }
  if (!shown) std::fprintf(stderr, "%s: %s\n", utf8Caption, utf8Text);
}

void DebugOutput(const char* utf8Text) {
  std::fputs(utf8Text, stderr);
  std::fflush(stderr);
}

constexpr WindowBackend kWindowBackend = {
    CreateNative, DestroyNative, Show, SetTitle, SetCursorVisible, PumpEvents, AskYesNo, ErrorBox, DebugOutput,
};

}  // namespace

SDL_Window* SdlWindow() { return s_Window; }

int SdlTrapXErrors(bool on) {
  SetXErrorHandlerFn set = XlibSetErrorHandler();
  if (!set) return 0;
  if (on) {
    if (!s_Trapping) s_PreviousXHandler = set(CountXError);
    s_Trapping = true;
    s_XErrors = 0;
    return 0;
  }
  if (!s_Trapping) return 0;
  SyncX(s_Window);
  set(s_PreviousXHandler);
  s_Trapping = false;
  return s_XErrors;
}
const WindowBackend* SdlWindowBackend() { return &kWindowBackend; }

SDL_Rect SdlLetterbox(int width, int height) {
  SDL_Rect r;
  if (static_cast<long>(width) * SCREEN_HEIGHT >= static_cast<long>(height) * SCREEN_WIDTH) {
    r.h = height;
    r.w = static_cast<int>(static_cast<long>(height) * SCREEN_WIDTH / SCREEN_HEIGHT);
  } else {
    r.w = width;
    r.h = static_cast<int>(static_cast<long>(width) * SCREEN_HEIGHT / SCREEN_WIDTH);
  }
  r.x = (width - r.w) / 2;
  r.y = (height - r.h) / 2;
  return r;
}
