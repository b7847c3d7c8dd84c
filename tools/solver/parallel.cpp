// ParallelMap over fork(): worker w takes the indices w, w + W, ... and sends back its results as
// length-prefixed strings through a pipe.
#include "parallel.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Splits calls over an index range among forked child processes and gathers their string results
// in index order. The parent makes a pipe and a child per worker, drains the pipes one worker
// after another, and waits for the exit codes last. Memory that fn changes in a child stays there,
// while a single worker or a single item makes the calls run in the caller itself.
int s_Workers = 1;

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void SetWorkers(int n) { s_Workers = n < 1 ? 1 : n; }
int Workers() { return s_Workers; }

std::vector<std::string> ParallelMap(int n, const std::function<std::string(int)>& fn) {
  std::vector<std::string> out(static_cast<size_t>(n));
  int workers = s_Workers < n ? s_Workers : n;
  if (workers <= 1) {
    for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = fn(i);
    return out;
  }
  // Pending stdio text goes out before the fork, since each child would otherwise inherit a copy
  // of it.
  std::fflush(nullptr);
  std::vector<int> fds;
  std::vector<pid_t> pids;
  for (int w = 0; w < workers; ++w) {
    int p[2];
    if (pipe(p) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      close(p[0]);
      for (int i = w; i < n; i += workers) {
        std::string r = fn(i);
        uint64_t size = r.size();
        if (!WriteAll(p[1], &size, sizeof size) || !WriteAll(p[1], r.data(), r.size())) _exit(1);
      }
      close(p[1]);
      // _exit runs no destructors or exit handlers, so a child does not tear down things on disk
      // that the parent still uses.
      _exit(0);
    }
    // Closed before the next fork, so no later child inherits this write end and read sees the end
    // of the pipe once its worker is gone.
    close(p[1]);
    fds.push_back(p[0]);
    pids.push_back(pid);
  }
  bool ok = true;
  for (int w = 0; w < workers; ++w) {
    // The same stride as in the child: with n = 7 and 3 workers, worker 1 sends the results 1 and
    // 4.
    for (int i = w; i < n && ok; i += workers) {
      uint64_t size = 0;
      ok = ReadAll(fds[static_cast<size_t>(w)], &size, sizeof size);
      std::string& r = out[static_cast<size_t>(i)];
      r.resize(size);
      ok = ok && ReadAll(fds[static_cast<size_t>(w)], r.data(), size);
    }
    close(fds[static_cast<size_t>(w)]);
  }
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  if (!ok) throw std::runtime_error("a worker failed");
  return out;
}
