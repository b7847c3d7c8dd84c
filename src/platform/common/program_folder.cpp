// The running program's own folder, from the kernel's link to the program file.
#include "platform/common/program_folder.h"

#include <unistd.h>

#include <string>

std::string ProgramFolder() {
  // The kernel's link names the file itself, with every symlink on the way to it already resolved.
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0 || n >= static_cast<ssize_t>(sizeof path)) return {};
  std::string folder(path, static_cast<size_t>(n));
  size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return {};
  folder.resize(slash == 0 ? 1 : slash);
  return folder;
}
