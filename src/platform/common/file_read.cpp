// Guarded reads: only regular files, opened without blocking, within a size bound for their kind.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

#include "platform/files.h"

// One bound per kind, used twice: OpenRegular refuses a file already above it, and the readers
// stop at it if the file grows afterwards.
size_t FileSizeLimit(FileKind kind) {
  constexpr size_t kMiB = size_t(1) << 20;
  switch (kind) {
    case FileKind::Text:
      return 1 * kMiB;
    case FileKind::Picture:
      return 16 * kMiB;
    case FileKind::Sound:
      return 16 * kMiB;
    case FileKind::Tune:
      return 1 * kMiB;
    case FileKind::Movie:
      return 64 * kMiB;
    case FileKind::Font:
      return 64 * kMiB;
    case FileKind::SoundFont:
      return 256 * kMiB;  // Debian's General MIDI soundfonts take 6 MiB (TimGM6mb) to 142 MiB (FluidR3)
    case FileKind::KeyScript:
      return 16 * kMiB;  // the headless runner's key events: a million and more
  }
  // A value outside the enum gets a bound of 0, so only an empty file would pass.
  return 0;
}

namespace {

// An open descriptor of a regular file within the bound, switched back to blocking reads; -1 otherwise.
int OpenRegular(const char* path, FileKind kind, off_t* size) {
  if (!path) return -1;
  int fd;
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer, and O_NOCTTY keeps a terminal
  // from becoming the controlling one. A signal may interrupt the open, so EINTR tries again.
  do fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  struct stat st;
  // Checked on the descriptor, not the path, so the file examined is the one that will be read
  // even if the name is replaced meanwhile. The negative test comes before the cast, which would
  // turn such a size into a huge one.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 ||
      static_cast<unsigned long long>(st.st_size) > FileSizeLimit(kind)) {
    close(fd);
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  *size = st.st_size;
  return fd;
}

// A stream that ends at the kind's bound, so a file that keeps growing while it is read still ends.
struct CappedFile {
  int fd;
  off64_t pos, limit;
};

// Shortens a request to what is left below the bound; with a limit of 1048576 and pos at 1048000,
// a request for 4096 bytes reads 576, and the next returns 0, which stdio takes as end of file.
ssize_t CappedRead(void* cookie, char* buf, size_t size) {
  auto* f = static_cast<CappedFile*>(cookie);
  if (f->pos >= f->limit) return 0;
  size_t n = static_cast<size_t>(f->limit - f->pos) < size ? static_cast<size_t>(f->limit - f->pos) : size;
  ssize_t got;
  do got = read(f->fd, buf, n);
  while (got < 0 && errno == EINTR);
  if (got > 0) f->pos += got;
  return got;
}

// On entry *offset is relative to whence; on success it must hold the resulting absolute position.
// Seeking past the limit is allowed, and the next read there simply reports the end.
int CappedSeek(void* cookie, off64_t* offset, int whence) {
  auto* f = static_cast<CappedFile*>(cookie);
  off64_t base = 0;
  if (whence == SEEK_CUR) {
    base = f->pos;
  } else if (whence == SEEK_END) {
    struct stat st;
    if (fstat(f->fd, &st) != 0) return -1;
    base = st.st_size;
  } else if (whence != SEEK_SET) {
    errno = EINVAL;
    return -1;
  }
  off64_t to = base + *offset;
  if (to < 0) {
    errno = EINVAL;
    return -1;
  }
  if (lseek(f->fd, to, SEEK_SET) < 0) return -1;
  f->pos = to;
  *offset = to;
  return 0;
}

// Runs from fclose, which thereby releases both the descriptor and the cookie.
int CappedClose(void* cookie) {
  auto* f = static_cast<CappedFile*>(cookie);
  int result = close(f->fd);
  delete f;
  return result;
}

}  // namespace

std::FILE* OpenFileForReading(const char* path, FileKind kind, const char* mode) {
  off_t size = 0;
  int fd = OpenRegular(path, kind, &size);
  if (fd < 0) return nullptr;
  auto* cookie = new (std::nothrow) CappedFile{fd, 0, static_cast<off64_t>(FileSizeLimit(kind))};
  std::FILE* file = cookie ? fopencookie(cookie, mode, {CappedRead, nullptr, CappedSeek, CappedClose}) : nullptr;
  // Without a stream CappedClose will never run, so both are released here; cookie may be null.
  if (!file) {
    delete cookie;
    close(fd);
  }
  return file;
}

// An empty result means the file can be read.
std::string WhyNotReadable(const char* path, FileKind kind) {
  struct stat st;
  if (!path || stat(path, &st) != 0)
    return !path || errno == ENOENT || errno == ENOTDIR ? "not found"
           : errno == ELOOP                             ? "a loop of links"
                                                        : "not reachable";
  if (S_ISFIFO(st.st_mode)) return "a FIFO, not a regular file";
  if (S_ISDIR(st.st_mode)) return "a folder, not a regular file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device, not a regular file";
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  if (static_cast<unsigned long long>(st.st_size) > FileSizeLimit(kind))
    return "larger than " + std::to_string(FileSizeLimit(kind) >> 20) + " MiB";
  off_t size = 0;
  const int fd = OpenRegular(path, kind, &size);
  if (fd < 0) return errno == EACCES ? "not readable (no permission)" : "cannot be opened";
  close(fd);
  return "";
}

// Only a missing name or a missing folder on the way counts as absent; another failure, such as a
// denied folder, counts as existing.
bool PlatformPathExists(const char* path) {
  struct stat st;
  return path && (stat(path, &st) == 0 || (errno != ENOENT && errno != ENOTDIR));
}

// On failure out is left empty, never holding part of a file.
bool ReadWholeFile(const char* path, FileKind kind, std::vector<unsigned char>& out) {
  out.clear();
  off_t size = 0;
  int fd = OpenRegular(path, kind, &size);
  if (fd < 0) return false;
  // The file may still grow while it is read: read one byte past the size seen to notice it.
  const size_t limit = FileSizeLimit(kind);
  // For a 100-byte file the buffer has 101 bytes: the first read can take 100, and the second
  // still has room for one, so its 0 proves the end.
  out.resize(static_cast<size_t>(size) + 1);
  size_t got = 0;
  bool ok = true;
  while (true) {
    if (got == out.size()) {
      if (out.size() > limit) {
        ok = false;
        break;
      }
      // Doubles up to limit + 1 at most; a buffer filled to that size proves the file is over the
      // bound.
      out.resize(out.size() * 2 > limit + 1 ? limit + 1 : out.size() * 2);
    }
    ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      break;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  if (!ok || got > limit) {
    out.clear();
    return false;
  }
  out.resize(got);
  return true;
}
