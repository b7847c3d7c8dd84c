// The game's entry on the desktop: enter the game's own folder, install the SDL backend and run the game.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/common/program_folder.h"
#include "shell/win_main.h"

int main() {
  // The content and the progress record lie beside the program, wherever it is started from; elsewhere the
  // game would read another folder's files and keep its progress there.
  const char* why = nullptr;
  const int folder = ProgramFolder(&why);
  if (folder < 0 || fchdir(folder) != 0) {
    std::fprintf(stderr, "The game's own folder, which holds its content, cannot be %s (%s): the game ends.\n",
                 folder < 0 ? "found" : "entered", folder < 0 ? why : std::strerror(errno));
    return 1;
  }
  InstallSdlBackend();
  const int code = WinMain(nullptr, nullptr, nullptr, 1);
  EndSdlBackend();
  return code;
}
