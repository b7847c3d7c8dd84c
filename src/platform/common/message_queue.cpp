// The window message queue: a fixed ring of posted messages, fed by the backend's event pump.
#include <cstring>

#include "platform/backend.h"
#include "platform/text.h"
#include "platform/window.h"

extern const WindowBackend* g_PlatformWindow;

// Handles point at the single static s_Window, so a handle kept after destruction still points at
// valid storage, and the alive flag tells whether it may be used.
struct PlatformWindow {
  bool alive;
  WindowProc proc;
};

namespace {

constexpr int kQueueSize = 256;
Message s_Queue[kQueueSize];
// Index of the oldest message. The next free slot is (s_Head + s_Count) % kQueueSize: with head
// 250 and count 10 that is slot 4.
int s_Head = 0;
int s_Count = 0;

constexpr int kMaxClasses = 4;
char s_ClassNames[kMaxClasses][64];
WindowProc s_ClassProcs[kMaxClasses];
int s_ClassCount = 0;

PlatformWindow s_Window = {false, nullptr};

// The quit request is a flag, not a queued message: it is delivered once the queue is empty and can
// never be lost to a full queue.
bool s_QuitPending = false;
int s_QuitCode = 0;

bool TakeQuit(Message* out, bool remove) {
  if (!s_QuitPending) return false;
  *out = Message{nullptr, MSG_QUIT, static_cast<uintptr_t>(s_QuitCode), 0};
  if (remove) s_QuitPending = false;
  return true;
}

void Pump(bool wait) {
  if (g_PlatformWindow && g_PlatformWindow->pumpEvents) g_PlatformWindow->pumpEvents(wait);
}

}  // namespace

bool PlatformRegisterWindowClass(const char* className, WindowProc proc) {
  // Names of up to 63 characters pass, which leaves room for the terminator that strcpy writes
  // below.
  if (!proc || std::strlen(className) >= sizeof s_ClassNames[0]) return false;
  // A process that runs the game again (tests) registers the same class again.
  for (int i = 0; i < s_ClassCount; ++i)
    if (std::strcmp(s_ClassNames[i], className) == 0) {
      // Only windows created later get the new procedure; a live one keeps the copy made at its
      // creation.
      s_ClassProcs[i] = proc;
      return true;
    }
  if (s_ClassCount >= kMaxClasses) return false;
  std::strcpy(s_ClassNames[s_ClassCount], className);
  s_ClassProcs[s_ClassCount] = proc;
  ++s_ClassCount;
  return true;
}

WindowHandle PlatformCreateWindow(const char* className, const char* title, int x, int y, int width, int height) {
  WindowProc proc = nullptr;
  for (int i = 0; i < s_ClassCount; ++i)
    if (std::strcmp(s_ClassNames[i], className) == 0) proc = s_ClassProcs[i];
  // One window at a time: creation fails while s_Window is alive.
  if (!proc || s_Window.alive || !g_PlatformWindow) return nullptr;
  char utf8[256];
  SjisToUtf8(title, utf8, sizeof utf8);
  if (!g_PlatformWindow->createNative(utf8, x, y, width, height)) return nullptr;
  s_Window.alive = true;
  s_Window.proc = proc;
  s_QuitPending = false;  // a quit left by an earlier run in this process (tests) is not this window's
  return &s_Window;
}

void PlatformShowWindow(WindowHandle window) {
  if (window && window->alive && g_PlatformWindow) g_PlatformWindow->show();
}

bool PlatformIsWindow(WindowHandle window) { return window && window->alive; }

void PlatformDestroyWindow(WindowHandle window) {
  if (!window || !window->alive) return;
  // Cleared before the callback, so a handler that destroys the window again during MSG_DESTROY
  // returns at once instead of recursing. The native window goes last and still exists while the
  // handler runs.
  window->alive = false;
  window->proc(window, MSG_DESTROY, 0, 0);
  if (g_PlatformWindow) g_PlatformWindow->destroyNative();
}

void PlatformSetWindowTitle(WindowHandle window, const char* sjisTitle) {
  if (!window || !window->alive || !g_PlatformWindow) return;
  char utf8[256];
  SjisToUtf8(sjisTitle, utf8, sizeof utf8);
  g_PlatformWindow->setTitle(utf8);
}

void PlatformSetCursorVisible(bool visible) {
  if (g_PlatformWindow) g_PlatformWindow->setCursorVisible(visible);
}

// Leaves what it finds in place, a pending quit included; PlatformGetMessage is what removes it.
bool PlatformPeekMessage(Message* out) {
  if (s_Count == 0) Pump(false);
  if (s_Count == 0) return TakeQuit(out, false);
  *out = s_Queue[s_Head];
  return true;
}

int PlatformGetMessage(Message* out) {
  while (s_Count == 0) {
    // Checked before each blocking pump, since a quit request adds nothing to the queue that would
    // end the wait.
    if (TakeQuit(out, true)) return 0;
    Pump(true);
  }
  *out = s_Queue[s_Head];
  s_Head = (s_Head + 1) % kQueueSize;
  --s_Count;
  return out->message == MSG_QUIT ? 0 : 1;
}

void PlatformDispatchMessage(const Message* msg) {
  WindowHandle w = msg->window;
  // Messages still queued when their window dies are dropped here while it is not alive.
  if (w && w->alive) w->proc(w, msg->message, msg->wParam, msg->lParam);
}

void PlatformPostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // A full queue drops the new message and keeps the older ones.
  if (s_Count == kQueueSize) return;
  s_Queue[(s_Head + s_Count) % kQueueSize] = Message{window, message, wParam, lParam};
  ++s_Count;
}

void PlatformPostQuitMessage(int exitCode) {
  s_QuitPending = true;
  s_QuitCode = exitCode;
}

// Closing runs the window's procedure again with MSG_DESTROY, nested inside this call. No quit is
// posted here, so ending the message loop is up to that procedure.
intptr_t PlatformDefWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
  if (message == MSG_CLOSE) PlatformDestroyWindow(window);
  return 0;
}

WindowHandle PlatformCurrentWindow() { return s_Window.alive ? &s_Window : nullptr; }
