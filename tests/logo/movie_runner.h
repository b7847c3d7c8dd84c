// The headless runner as shipped, copied into a copy of the game folder and run there on the movie scene as a
// child process: how it ended, what it wrote and what memory it took.
#pragma once
#include <string>
#include <vector>

#include "support/game_folder.h"

// The runner's log is UTF-8.
extern const char* const kNoMovie;

struct RunnerRun {
  bool hung = false;  // killed at the hang limit
  int exitCode = -1;  // -1 when it did not exit by itself
  int signal = 0;     // what ended it otherwise
  long peakKiB = 0;   // its peak resident memory
  std::string output;
  // Ended by itself, exit code 0, through the movie's error box.
  bool GaveTheMovieError() const;
  // Ended by itself, exit code 0, with no error box.
  bool Played() const;
};

// Copies build/game's pellox-headless into the folder, and its movie module beside it unless told not to.
void CopyRunner(const GameFolderCopy& folder, bool withModule = true);

// Runs the program (a runner) in the folder with the arguments and the variables added to its environment.
// Killed at a limit far above any run's time: a hang ends as a failure, not a stuck test.
RunnerRun RunRunner(const std::string& folder, const std::string& program, const std::vector<std::string>& args,
                    const std::vector<std::string>& environment = {});

// The arguments that run the movie scene of the game in dir for a few frames, with the log.
std::vector<std::string> MovieSceneArgs(const std::string& dir = ".");

// The folder's own runner on the movie scene.
RunnerRun RunMovieScene(const std::string& folder, const std::vector<std::string>& environment = {});
