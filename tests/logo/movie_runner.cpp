/*
 * Starts a program as a child process in a given folder, gathers its stdout and stderr through one
 * pipe and reports how it ended. RunMovieScene only supplies the arguments; RunRunner does the
 * work, looking in turn at the child and at the pipe until the child is reaped or the time limit
 * passes. The two predicates on RunnerRun then judge the run by exit code and logged text.
 * CopyRunner has to fill the folder before RunMovieScene can start anything there.
 */
#include "movie_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

#include "support/frame_no.h"

extern char** environ;

const char* const kNoMovie = reinterpret_cast<const char*>(u8"ムービーファイルが見つかりません");

namespace {

constexpr int64_t kHangLimitMs = 10000;

int64_t NowMs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

}  // namespace

bool RunnerRun::GaveTheMovieError() const {
  return exitCode == 0 && output.find(std::string("0 error ERROR ") + kNoMovie) != std::string::npos;
}

// Stricter than the absence of the movie's error: one " error " anywhere in the output is enough
// to fail, so this and GaveTheMovieError are never both true.
bool RunnerRun::Played() const { return exitCode == 0 && output.find(" error ") == std::string::npos; }

void CopyRunner(const GameFolderCopy& folder, bool withModule) {
  const std::filesystem::path game = PELLOX_GAME_DIR;
  // Without copy options this throws if the target already exists, so a folder can take the runner
  // once.
  std::filesystem::copy_file(game / "pellox-headless", folder.File("pellox-headless"));
  if (withModule) std::filesystem::copy_file(game / "pellox-movie.so", folder.File("pellox-movie.so"));
}

std::vector<std::string> MovieSceneArgs(const std::string& dir) {
  return {"--dir", dir, "--log", "--set", FrameNoText(SCENE_MOVIE), "--frames", "5"};
}

RunnerRun RunMovieScene(const std::string& folder, const std::vector<std::string>& environment) {
  return RunRunner(folder, "./pellox-headless", MovieSceneArgs(), environment);
}

RunnerRun RunRunner(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& environment) {
  RunnerRun run;
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv, envp;
  // argv and envp point into words and added, which must not change again before execve. All of it
  // is built before fork, leaving the child only plain system calls to make.
  for (std::string& a : words) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  std::vector<std::string> added = environment;
  for (std::string& e : added) envp.push_back(e.data());
  envp.push_back(nullptr);
  int out[2];
  // The copies dup2 makes do not inherit O_CLOEXEC, so the program keeps stdout and stderr but
  // neither original pipe end. On failure the caller gets the defaults: exit code -1, not hung.
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    // The folder is entered first, so a relative program such as ./pellox-headless is the one in
    // that folder.
    if (chdir(folder.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
    // Reached only when chdir or execve failed. _exit skips the exit handlers and stdio buffers
    // inherited from the test process.
    _exit(127);
  }
  // While the parent held a write end, read could never report end of file.
  close(out[1]);
  if (pid < 0) {
    close(out[0]);
    return run;
  }
  const int64_t deadline = NowMs() + kHangLimitMs;
  int status = 0;
  rusage usage{};
  for (bool open = true;;) {
    if (wait4(pid, &status, WNOHANG, &usage) == pid) break;
    if (NowMs() >= deadline) {
      run.hung = true;
      kill(pid, SIGKILL);
      wait4(pid, &status, 0, &usage);
      break;
    }
    pollfd p{out[0], POLLIN, 0};
    // After end of file poll would return at once every time, so a short sleep keeps the wait from
    // spinning.
    if (!open) {
      usleep(1000);
    } else if (poll(&p, 1, 20) > 0) {
      char buffer[4096];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n > 0) run.output.append(buffer, static_cast<size_t>(n));
      if (n == 0) open = false;
    }
  }
  char buffer[4096];
  // The child may have written more between the last read and its end; this takes what is left in
  // the pipe. After a hang the rest is not read.
  for (ssize_t n; !run.hung && (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, size_t(n));
  close(out[0]);
  run.peakKiB = usage.ru_maxrss;
  // A child that exits just before the kill still counts as hung and keeps exit code -1.
  if (!run.hung && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}
