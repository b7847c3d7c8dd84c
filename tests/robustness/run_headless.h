// Runs build/game/pellox-headless in a throwaway copy of the game folder and collects what it printed, for the
// tests that break content files and play the game over them.
#pragma once
#include <string>
#include <vector>

#include "support/game_folder.h"

struct HeadlessRun {
  bool finished = false;           // false: still running after the time limit, and killed
  int exitCode = -1;               // when it exited normally
  int signal = 0;                  // the signal that ended it, 0 for a normal exit
  std::vector<std::string> lines;  // stdout, one entry per line
  std::string errors;              // stderr
  // The texts of the error boxes, in order, Shift-JIS (the log prints UTF-8).
  std::vector<std::string> ErrorBoxes() const;
  // The last frame the log mentions, -1 when none.
  int LastFrame() const;
  // Whether some frame line of --watch shows NAME=VALUE.
  bool Watched(const std::string& nameValue) const;
};

// Runs pellox-headless --dir folder with the arguments, for at most limitSeconds of wall time; unprivileged:
// without the rights that let root pass permission bits (see unprivileged.h), so file permissions stop it.
HeadlessRun RunHeadless(const std::string& folder, const std::vector<std::string>& args, int limitSeconds = 180,
                        bool unprivileged = false);

// The same in two halves, for runs side by side: the start, and the wait for its end. environment holds
// "NAME=VALUE" entries set for the run beside (or in place of) the test's own.
struct StartedHeadless {
  int pid = -1;  // -1: it could not be started
  std::string out, err;
};
StartedHeadless StartHeadless(const std::string& folder, const std::vector<std::string>& args,
                              bool unprivileged = false, const std::vector<std::string>& environment = {});
HeadlessRun FinishHeadless(const StartedHeadless& started, int limitSeconds = 180);

// The arguments that play stage's replay (tests/fixtures/replays) from the stage's start to its clear, which
// is saved in the progress record.
std::vector<std::string> ReplayArgs(int stage);

// Whether text is a whole progress record: thirty "%2d" fields of -9..9, nothing else.
bool IsWholeProgressRecord(const std::string& text);
std::string ReadFileText(const std::string& path);
