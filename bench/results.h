// What the benchmarks measured, kept for the table of targets printed after the run.
#pragma once
#include <map>
#include <string>

namespace bench {

struct Result {
  double seconds = 0;  // per iteration (per frame, per start-up, per run of a generator)
  std::map<std::string, double> counters;
};

void StoreResult(const std::string& name, const Result& result);
// Null when that benchmark did not run (filtered out, skipped, failed).
const Result* FindResult(const std::string& name);
// Prints every target with its ratio, from the stored results.
void PrintTargets();

}  // namespace bench
