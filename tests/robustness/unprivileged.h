// Running part of a test as a user whom file permissions stop: the tests may run as root, who reads and
// writes past any permission bits.
#pragma once
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs f in a child process, as "nobody" when the test runs as root; f's result is the child's exit code
// (99: the user could not be changed, -1: the child did not exit normally).
inline int RunUnprivileged(const std::function<int()>& f) {
  pid_t pid = fork();
  if (pid == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
    _exit(f());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
