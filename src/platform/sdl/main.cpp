// The game's entry on the desktop: install the SDL backend and run the game.
#include "platform/backend.h"
#include "shell/main_window.h"

int main() {
  InstallSdlBackend();
  const int code = WinMain(nullptr, nullptr, nullptr, 1);
  EndSdlBackend();
  return code;
}
