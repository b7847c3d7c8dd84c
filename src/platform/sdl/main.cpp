// The game's entry on the desktop: enter the game's own folder, install the SDL backend and run the game.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/common/program_folder.h"
#include "shell/win_main.h"

int main() {
  // The content and the progress record lie beside the program, wherever it is started from.
  const std::string folder = ProgramFolder();
  if (folder.empty() || chdir(folder.c_str()) != 0)
    std::fprintf(stderr, "The game's own folder cannot be entered (%s); reading from the working folder.\n",
                 folder.empty() ? "the program's path is unknown" : std::strerror(errno));
  InstallSdlBackend();
  const int code = WinMain(nullptr, nullptr, nullptr, 1);
  EndSdlBackend();
  return code;
}
