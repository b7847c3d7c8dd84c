// Running a program of the build as a child process, for the benchmarks that time or weigh whole runs.
#pragma once
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
  bool started = false;
  int exitCode = -1;       // -1 when it did not exit normally
  double seconds = 0;      // wall time from start to exit
  long maxResidentKb = 0;  // its peak resident memory
  std::string output;      // what it wrote to its standard output
};

// Runs the program with the arguments and waits for it; its standard error goes to ours.
ChildRun RunChild(const std::vector<std::string>& argv);

}  // namespace bench
