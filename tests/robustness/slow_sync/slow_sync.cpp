// Preloaded into the game by the tests whose saves must overlap: every fsync and fdatasync first waits
// 100 ms, as on a slow disk, so that a save's reading of the record and its rename lie far apart.
#include <dlfcn.h>
#include <time.h>

#include <cerrno>

namespace {

void Wait() {
  const int saved = errno;
  timespec left = {0, 100 * 1000 * 1000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
  errno = saved;
}

template <typename Sync>
Sync Next(const char* name) {
  return reinterpret_cast<Sync>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  static const auto next = Next<int (*)(int)>("fsync");
  Wait();
  return next(fd);
}

extern "C" int fdatasync(int fd) {
  static const auto next = Next<int (*)(int)>("fdatasync");
  Wait();
  return next(fd);
}
