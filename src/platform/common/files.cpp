// Crash-safe file replacement: a temporary file of its own in the same folder, checked writes, fsync,
// rename, and the folder synced so the rename itself survives a power cut.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend.h"

namespace {

// "dir/name" into its folder ("." for a bare name) and its name.
bool SplitPath(const char* path, std::string* folder, std::string* name) {
  if (!path || !*path) return false;
  const char* slash = std::strrchr(path, '/');
  *folder = slash ? std::string(path, slash == path ? 1 : static_cast<size_t>(slash - path)) : ".";
  *name = slash ? slash + 1 : path;
  return !name->empty();
}

// The permission bits the new file gets: the record's own where there is one, else what a plain create
// would give under the current umask.
mode_t NewFileMode(const char* path) {
  struct stat st;
  if (lstat(path, &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 0777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Temporary files are "<name>.tmp" and a suffix of letters and digits (mkstemp's six, or the process id
// that earlier versions used).
bool IsOurTemporary(const char* entry, const std::string& name) {
  const std::string prefix = name + ".tmp";
  if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) return false;
  const char* suffix = entry + prefix.size();
  if (!*suffix) return false;
  for (const char* c = suffix; *c; ++c)
    if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z'))) return false;
  return true;
}

}  // namespace

bool WriteFileAtomicPosix(const char* path, const void* data, size_t size) {
  std::string folder, name;
  if (!SplitPath(path, &folder, &name)) {
    errno = EINVAL;
    return false;
  }
  // Made new and exclusively, never through a link planted at its name.
  std::string temp = std::string(path) + ".tmpXXXXXX";
  const mode_t mode = NewFileMode(path);
  int fd = mkostemp(temp.data(), O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  bool ok = fchmod(fd, mode) == 0;
  while (ok && left > 0) {
    ssize_t w = write(fd, p, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (ok && fsync(fd) != 0) ok = false;
  int saved = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && rename(temp.c_str(), path) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    errno = saved;
    return false;
  }
  SyncFolder(folder);
  return true;
}

int PlatformRemoveStaleTemporaries(const char* path) {
  std::string folder, name;
  if (!SplitPath(path, &folder, &name)) return 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsOurTemporary(entry->d_name, name)) continue;
    // unlink removes a link itself, never what it points to; a folder of that name is left alone.
    const std::string full = folder + "/" + entry->d_name;
    struct stat st;
    if (lstat(full.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && unlink(full.c_str()) == 0) ++removed;
  }
  closedir(dir);
  if (removed > 0) SyncFolder(folder);
  return removed;
}
