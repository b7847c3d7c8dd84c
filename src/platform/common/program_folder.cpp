// The running program's own folder: from the kernel's link to the program file, or, where its path is too
// long for the kernel to name, by following the name the program was started by, one folder at a time.
#include "platform/common/program_folder.h"

#include <fcntl.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows in one path

bool s_Looked = false;
int s_Folder = -1;

// A link's target, read into a buffer that grows; false when it cannot be read.
bool ReadLinkAt(int dir, const char* name, std::string* target) {
  std::string buffer(256, '\0');
  while (true) {
    const ssize_t n = readlinkat(dir, name, buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      *target = std::move(buffer);
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Opens the folder of path, looked up from dir, and puts path's last name into name.
int OpenFolderOf(int dir, const std::string& path, std::string* name) {
  const size_t slash = path.rfind('/');
  *name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  return openat(dir, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Whether name in dir is the running program's file itself.
bool HoldsProgram(int dir, const std::string& name) {
  struct stat program, file;
  if (fstatat(dir, name.c_str(), &file, 0) != 0) return false;
  // Without /proc the name the program was started by is all there is to go by.
  if (stat("/proc/self/exe", &program) != 0) return errno == ENOENT;
  return program.st_dev == file.st_dev && program.st_ino == file.st_ino;
}

// The kernel's link names the file itself, every symlink on the way already followed, while its path is
// shorter than PATH_MAX.
int FolderFromKernel() {
  std::string path, name;
  if (!ReadLinkAt(AT_FDCWD, "/proc/self/exe", &path) || path.empty() || path[0] != '/') return -1;
  const int dir = OpenFolderOf(AT_FDCWD, path, &name);
  if (dir >= 0 && HoldsProgram(dir, name)) return dir;
  if (dir >= 0) close(dir);
  return -1;
}

// The name the program was started by, relative to the folder it was started from, followed link by link
// from one open folder to the next, so that no path handed to the kernel is longer than that name or a
// link's target.
int FolderFromStartName() {
  const char* started = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (!started || !*started) return -1;
  std::string path = started, name;
  int dir = AT_FDCWD;
  for (int links = 0; links <= kMaxLinks; ++links) {
    const int folder = OpenFolderOf(dir, path, &name);
    if (dir != AT_FDCWD) close(dir);
    dir = folder;
    if (dir < 0) return -1;
    struct stat st;
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) break;
    if (!S_ISLNK(st.st_mode)) {
      if (HoldsProgram(dir, name)) return dir;
      break;
    }
    if (!ReadLinkAt(dir, name.c_str(), &path)) break;
  }
  close(dir);
  return -1;
}

}  // namespace

int ProgramFolder(const char** why) {
  if (!s_Looked) {
    s_Looked = true;
    s_Folder = FolderFromKernel();
    if (s_Folder < 0) s_Folder = FolderFromStartName();
  }
  if (s_Folder < 0 && why) *why = "neither the system nor the name it was started by leads to the program's file";
  return s_Folder;
}
