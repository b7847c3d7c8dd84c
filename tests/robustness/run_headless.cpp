// The headless runner as a child process: a private game folder, arguments, a time limit, the output.
#include "run_headless.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/frame_no.h"
#include "support/headless_game.h"
#include "unprivileged.h"

// Starts the game's headless program as a child process with its output sent to files, waits for
// it under a time limit, and turns the result into a HeadlessRun that tests can query. RunHeadless
// chains the two halves: StartHeadless hands over a pid and two file names, and FinishHeadless
// reaps that pid, reads the files and deletes them, so each start is finished once. The
// HeadlessRun queries then work only on the collected lines.
extern char** environ;

namespace fs = std::filesystem;

// Splits each line at blanks into frame, kind and a one-word caption, and keeps the rest as the
// text: "12 error ERROR No file" gives "No file". Only the single separating blank is dropped, so
// further leading blanks stay part of the text.
std::vector<std::string> HeadlessRun::ErrorBoxes() const {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string frame, kind, caption;
    in >> frame >> kind >> caption;  // "FRAME error ERROR TEXT"
    if (kind != "error") continue;
    std::string text;
    std::getline(in, text);
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    out.push_back(ToSjis(text));
  }
  return out;
}

// Takes the highest leading number rather than the last line's; lines that don't begin with a
// number leave end at the start and are skipped.
int HeadlessRun::LastFrame() const {
  int last = -1;
  for (const std::string& line : lines) {
    char* end = nullptr;
    long frame = std::strtol(line.c_str(), &end, 10);
    if (end != line.c_str() && frame > last) last = static_cast<int>(frame);
  }
  return last;
}

// Compares whole words, so "a=1" is not found in a line showing "a=12".
bool HeadlessRun::Watched(const std::string& nameValue) const {
  for (const std::string& line : lines) {
    std::istringstream in(line);
    std::string word;
    while (in >> word)
      if (word == nameValue) return true;
  }
  return false;
}

HeadlessRun RunHeadless(const std::string& folder, const std::vector<std::string>& args, int limitSeconds,
                        bool unprivileged) {
  return FinishHeadless(StartHeadless(folder, args, unprivileged), limitSeconds);
}

StartedHeadless StartHeadless(const std::string& folder, const std::vector<std::string>& args, bool unprivileged,
                              const std::vector<std::string>& environment) {
  // Each run its own output files, so that runs in one folder side by side keep theirs apart.
  static std::atomic<int> s_Runs{0};
  // The pid separates test processes, the counter separates runs within one process.
  const std::string tag = std::to_string(getpid()) + "-" + std::to_string(s_Runs++);
  StartedHeadless started;
  started.out = folder + "/.run" + tag + ".out";
  started.err = folder + "/.run" + tag + ".err";
  const std::string program = std::string(PELLOX_GAME_DIR) + "/pellox-headless";
  const std::string &out = started.out, &err = started.err;
  // Many runs go side by side: one drawing thread each.
  std::vector<std::string> all = {program, "--dir", folder, "--draw-threads", "1"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of all, which must not change or grow from here until
  // the child is started.
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables = environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    bool replaced = false;
    // The compared prefix includes the '=', so an entry "AB=1" replaces "AB=2" but leaves "ABC=2"
    // in place.
    for (const std::string& v : environment) replaced = replaced || entry.starts_with(v.substr(0, v.find('=') + 1));
    if (!replaced) variables.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  int spawned = 0;
  if (unprivileged) {
    // Only calls that are safe between fork and exec in a program with threads.
    pid = fork();
    if (pid == 0) {
      int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
      // Comes after the output files are opened, so the reduced rights don't decide whether the
      // run's output can be captured.
      if (!DropFileAccessRights()) _exit(127);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    // Only a failed fork counts as not started here; a child that fails before or at execve shows
    // up later as exit code 127.
    spawned = pid < 0 ? -1 : 0;
  } else {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
  }
  // started.pid is still -1 on this path, which makes FinishHeadless return a default HeadlessRun
  // at once.
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return started;
  }
  started.pid = pid;
  return started;
}

HeadlessRun FinishHeadless(const StartedHeadless& started, int limitSeconds) {
  HeadlessRun run;
  if (started.pid < 0) return run;
  const pid_t pid = started.pid;
  // <chrono> cannot be built with the tests' Shift-JIS execution character set: count 5-ms naps instead.
  int status = 0;
  for (int naps = 0;; ++naps) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      run.finished = true;
      break;
    }
    // 200 naps of 5 ms make a second, so a limit of 180 allows 36000 naps; naps can run over, so
    // the real wait may be somewhat longer.
    if (naps > limitSeconds * 200) {
      kill(pid, SIGKILL);
      // Reaps the killed child so no zombie stays; finished remains false, so the SIGKILL sent
      // here is not reported in signal.
      waitpid(pid, &status, 0);
      break;
    }
    usleep(5000);
  }
  if (run.finished && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (run.finished && WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  std::ifstream lines(started.out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(line);
  run.errors = ReadFileText(started.err);
  fs::remove(started.out);
  fs::remove(started.err);
  return run;
}

std::vector<std::string> ReplayArgs(int stage) {
  const std::string keys =
      std::string(PELLOX_SOURCE_DIR) + "/tests/fixtures/replays/stage" + std::to_string(stage) + ".keys";
  std::ifstream in(keys);
  int frames = 0;
  // Stops at the first "# frames " line with a nonzero count; the 9 skips that prefix, so "#
  // frames 1200" yields 1200.
  for (std::string line; frames == 0 && std::getline(in, line);)
    if (line.starts_with("# frames ")) frames = std::atoi(line.c_str() + 9);
  EXPECT_GT(frames, 0) << keys << " has no '# frames' line";
  return {"--set",    FrameNoText(SCENE_STAGE), "--set", "g_StageNo=" + std::to_string(stage), "--keys", keys,
          "--frames", std::to_string(frames)};
}

bool IsWholeProgressRecord(const std::string& text) {
  // Thirty fields of two characters; the even length also keeps text[i + 1] in range below, and a
  // trailing newline already fails the check.
  if (text.size() != 60) return false;
  for (size_t i = 0; i < text.size(); i += 2)
    if ((text[i] != ' ' && text[i] != '-') || text[i + 1] < '0' || text[i + 1] > '9') return false;
  return true;
}

// Yields an empty string when the file cannot be opened, so callers can't tell a missing file from
// an empty one.
std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
