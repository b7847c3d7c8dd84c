// Running part of a test where file permissions stop it: the tests may run as root, who reads, writes and
// enters past any permission bits. The child keeps its user (so it still reaches a checkout in a folder only
// that user may enter, such as root's home or a mktemp -d folder) and gives up the capabilities that let it
// pass permission bits.
#pragma once
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Gives up reading, writing and entering past permission bits, for this process and every program it
// starts. Only system calls: safe between fork and exec. False when the capabilities could not be dropped.
inline bool DropFileAccessRights() {
  const int caps[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};
  // Root's programs get the bounding set again at exec, unless no new privileges may be gained. Dropping from
  // the bounding set needs CAP_SETPCAP, which some containers lack: no_new_privs alone then keeps them off.
  for (int cap : caps) prctl(PR_CAPBSET_DROP, cap, 0, 0, 0);
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : caps) {
    const unsigned bit = 1u << (cap % 32);
    data[cap / 32].effective &= ~bit;
    data[cap / 32].permitted &= ~bit;
    data[cap / 32].inheritable &= ~bit;
  }
  return syscall(SYS_capset, &header, data) == 0;
}

// Runs f in a child process without those rights; f's result is the child's exit code (99: the rights could
// not be dropped, -1: the child did not exit normally).
inline int RunUnprivileged(const std::function<int()>& f) {
  pid_t pid = fork();
  if (pid == 0) {
    if (!DropFileAccessRights()) _exit(99);
    _exit(f());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
