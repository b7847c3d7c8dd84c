// Crash-safe file replacement: temporary file in the same folder, checked writes, fsync, rename.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/backend.h"

bool WriteFileAtomicPosix(const char* path, const void* data, size_t size) {
  char temp[4096];
  int n = std::snprintf(temp, sizeof temp, "%s.tmp%ld", path, static_cast<long>(getpid()));
  if (n < 0 || static_cast<size_t>(n) >= sizeof temp) return false;
  int fd = open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  bool ok = true;
  while (left > 0) {
    ssize_t w = write(fd, p, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp, path) != 0) ok = false;
  if (!ok) unlink(temp);
  return ok;
}
