// SIGTERM, SIGINT and SIGHUP end the game: through its usual shut-down while it runs, at once while a message
// box blocks it. SDL shows its boxes from a child process of its own, which goes with the game.
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/sdl/sdl_internal.h"

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> s_Signal{0};  // the quit signal received, 0 before any
std::atomic<bool> s_BoxOpen{false};
pid_t s_GamePid = 0;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "read and written in a signal handler");

// Only while a box is open or about to open: the game is waiting on the player then, with nothing
// half-written, so the signal may do what it does by default.
void EndBySignal(int sig) {
  struct sigaction plain = {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(sig, &plain, nullptr);
  raise(sig);  // in a handler it lands as soon as the handler returns
}

void OnQuitSignal(int sig) {
  s_Signal.store(sig);
  if (s_BoxOpen.load()) EndBySignal(sig);
}

// In the child SDL forks to show a box: the box must not outlive the game, however the game ends, and it
// draws in a locale that can show its text.
void BoxChildStarted() {
  if (!s_BoxOpen.load()) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != s_GamePid) _exit(1);  // the game went before the line above
  SdlUseBoxLocale();
}

}  // namespace

void SdlCatchQuitSignals() {
  static bool s_Caught = false;  // tests install the backend more than once
  if (s_Caught) return;
  s_Caught = true;
  s_GamePid = getpid();
  pthread_atfork(nullptr, nullptr, BoxChildStarted);
  struct sigaction catcher = {};
  catcher.sa_handler = OnQuitSignal;
  sigemptyset(&catcher.sa_mask);
  for (int sig : kQuitSignals) {
    // A signal ignored by whoever started the game (nohup, a background job) stays ignored.
    struct sigaction before = {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(sig, &catcher, nullptr);
  }
}

bool SdlQuitSignalled() { return s_Signal.load() != 0; }

void SdlBoxOpening() {
  s_BoxOpen.store(true);
  if (int sig = s_Signal.load()) EndBySignal(sig);
}

void SdlBoxClosed() { s_BoxOpen.store(false); }
