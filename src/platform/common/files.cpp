// Crash-safe file replacement: a temporary file of its own in the same folder, checked writes, fsync,
// rename, and the folder synced so the rename itself survives a power cut. Writers in several processes
// take turns through a lock file (or their folder), and each holds a lock on its temporary file while it
// works there.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// Writes all of data to fd; false with errno on a failed or empty write.
bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t w = write(fd, p, size);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = EIO;
      return false;
    }
    p += w;
    size -= static_cast<size_t>(w);
  }
  return true;
}

// A new temporary file beside path, made exclusively, never through a link, and locked by this writer;
// -1 with errno when none can be made.
int CreateLockedTemporary(const char* path, std::string* temp) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    *temp = std::string(path) + ".tmpXXXXXX";
    int fd = mkostemp(temp->data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // A file system without locks: written as it always was.
      if (errno != EWOULDBLOCK) return fd;
    } else {
      // A clean-up in another process may have taken it for stale between its making and the lock.
      struct stat st;
      if (fstat(fd, &st) == 0 && st.st_nlink > 0) return fd;
    }
    close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// Whether the temporary file at full was left by a writer that is gone; if so, it is removed while its
// lock is held, so no writer can come to it in between. One that cannot be opened is kept: nothing tells
// whether its writer is still at work.
bool RemoveIfStale(const std::string& full) {
  struct stat st;
  if (lstat(full.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  // unlink removes a link itself, never what it points to; our writers make nothing but plain files.
  if (!S_ISREG(st.st_mode)) return unlink(full.c_str()) == 0;
  int fd = open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat held;
  bool stale = flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && lstat(full.c_str(), &st) == 0 &&
               st.st_ino == held.st_ino && st.st_dev == held.st_dev;
  bool removed = stale && unlink(full.c_str()) == 0;
  close(fd);
  return removed;
}

// The lock file at lock, made when missing, or -1 when its name holds anything but a plain file of its
// own: a folder, a link (never followed), a FIFO or device (never opened, so nothing at its other end
// stirs), a file this process may not open, or one with other names elsewhere.
int OpenLockFile(const std::string& lock, mode_t mode) {
  struct stat st;
  if (lstat(lock.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
  int fd;
  do fd = open(lock.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    close(fd);
    return -1;
  }
  return fd;
}

// Whether entry is "<prefix>N", N a number: a name a kept copy takes.
bool IsNumbered(const char* entry, const std::string& prefix) {
  if (std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) return false;
  const char* number = entry + prefix.size();
  if (!*number) return false;
  for (const char* c = number; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

// Whether the plain file at full holds data and nothing more (never read through a link).
bool Holds(const std::string& full, const void* data, size_t size) {
  int fd = open(full.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st;
  bool same = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == size;
  const char* p = static_cast<const char*>(data);
  char chunk[4096];
  for (size_t at = 0; same;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && at == size;
      break;
    }
    same = static_cast<size_t>(n) <= size - at && std::memcmp(chunk, p + at, static_cast<size_t>(n)) == 0;
    at += static_cast<size_t>(n);
  }
  close(fd);
  return same;
}

}  // namespace

bool WriteFileAtomicPosix(const char* path, const void* data, size_t size) {
  std::string folder, name;
  if (!SplitPath(path, &folder, &name)) {
    errno = EINVAL;
    return false;
  }
  std::string temp;
  const mode_t mode = NewFileMode(path);
  int fd = CreateLockedTemporary(path, &temp);
  if (fd < 0) return false;
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, data, size) && fsync(fd) == 0;
  int saved = errno;
  if (ok && rename(temp.c_str(), path) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) unlink(temp.c_str());
  // Closed only now: its lock tells other processes the temporary file is in use until the rename. Its
  // data is synced already, so the close has nothing left to report.
  close(fd);
  if (!ok) {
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
  while (const dirent* entry = readdir(dir))
    if (IsOurTemporary(entry->d_name, name) && RemoveIfStale(folder + "/" + entry->d_name)) ++removed;
  closedir(dir);
  if (removed > 0) SyncFolder(folder);
  return removed;
}

int PlatformLockFile(const char* path, int waitMs) {
  std::string folder, name;
  if (!SplitPath(path, &folder, &name)) {
    errno = EINVAL;
    return -1;
  }
  int fd = OpenLockFile(std::string(path) + ".lock", NewFileMode(path));
  // Where the lock file's name holds something else, every writer that cannot use it takes turns on the
  // folder itself: it is always there, is the game's own, and needs nothing made or replaced.
  if (fd < 0) fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  // Another holder only keeps it for one write; the wait is bounded so that one stopped mid-write
  // cannot hang this process.
  for (int waited = 0;; waited += 5) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    int why = errno;
    if ((why != EWOULDBLOCK && why != EINTR) || waited >= waitMs) {
      close(fd);
      errno = why;
      return -1;
    }
    usleep(5000);
  }
}

void PlatformUnlockFile(int handle) {
  if (handle >= 0) close(handle);
}

bool PlatformKeepBeside(const char* path, const char* tag, const void* data, size_t size, char* name, size_t nameSize) {
  std::string folder, base;
  if (!SplitPath(path, &folder, &base) || !tag || !*tag) {
    errno = EINVAL;
    return false;
  }
  if (name && nameSize > 0) name[0] = 0;
  struct stat st;
  if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) return true;
  // A copy of these very bytes, kept by an earlier save that then failed, is kept enough; the others are
  // counted and measured against the bound.
  const std::string prefix = base + "." + tag + "-";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  int copies = 0;
  size_t bytes = 0;
  std::string same;
  while (const dirent* entry = readdir(dir)) {
    if (!IsNumbered(entry->d_name, prefix)) continue;
    const std::string full = folder + "/" + entry->d_name;
    ++copies;
    if (lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    bytes += static_cast<size_t>(st.st_size);
    if (same.empty() && static_cast<size_t>(st.st_size) == size && Holds(full, data, size)) same = full;
  }
  closedir(dir);
  if (!same.empty()) {
    if (name && nameSize > 0) std::snprintf(name, nameSize, "%s", same.c_str());
    return true;
  }
  if (copies >= kKeptCopiesAtMost || size > kKeptBytesAtMost || bytes > kKeptBytesAtMost - size) {
    errno = EDQUOT;
    return false;
  }
  const mode_t mode = NewFileMode(path);
  for (int n = 1; n <= 9999; ++n) {
    const std::string kept = std::string(path) + "." + tag + "-" + std::to_string(n);
    // O_EXCL: never an existing file, nor through a link.
    int fd = open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
    int saved = errno;
    if (close(fd) != 0 && ok) {
      ok = false;
      saved = errno;
    }
    if (!ok) {
      unlink(kept.c_str());
      errno = saved;
      return false;
    }
    SyncFolder(folder);
    if (name && nameSize > 0) std::snprintf(name, nameSize, "%s", kept.c_str());
    return true;
  }
  errno = EEXIST;
  return false;
}
