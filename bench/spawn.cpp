// Child processes through posix_spawn, their output read through a pipe, their peak memory from /proc.
#include "bench/spawn.h"

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

extern char** environ;

namespace bench {

ChildRun RunChild(const std::vector<std::string>& argv) {
  ChildRun run;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return run;
  }
  run.started = true;
  // The peak is read from the child's own memory while it runs: its rusage would also count the memory of this
  // process, from which it was spawned.
  char statusPath[64];
  std::snprintf(statusPath, sizeof statusPath, "/proc/%d/status", int(pid));
  int status = 0;
  for (bool exited = false; !exited;) {
    pollfd p{pipeFds[0], POLLIN, 0};
    if (poll(&p, 1, 1) > 0) {
      char buffer[4096];
      ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
      if (n > 0) run.output.append(buffer, size_t(n));
    }
    if (std::FILE* f = std::fopen(statusPath, "r")) {
      char line[256];
      long kb;
      while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1 && kb > run.maxResidentKb) run.maxResidentKb = kb;
      std::fclose(f);
    }
    exited = waitpid(pid, &status, WNOHANG) == pid;
  }
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, size_t(n));
  close(pipeFds[0]);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace bench
