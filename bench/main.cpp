// pellox-bench: frame cost, start-up, content generation and memory of the game, then the table of targets.
// The usual Google Benchmark options apply (--benchmark_filter=Logic, --benchmark_min_time=...).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_game.h"
#include "bench/benchmarks.h"
#include "bench/results.h"

namespace bench {

std::string BenchGameDir() { return PELLOX_GAME_DIR; }

namespace {

// The console table as usual, and every result kept for the targets (with repetitions, their median).
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || run.iterations == 0 || !(median || run.run_type == Run::RT_Iteration)) continue;
      Result r;
      r.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      for (const auto& [name, counter] : run.counters) r.counters[name] = counter.value;
      StoreResult(run.run_name.function_name, r);
    }
  }
};

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  // No display and no sound card needed: OpenGL through the offscreen driver, the mixer on the dummy one.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::GameDir dir(bench::BenchGameDir());
  // Benchmarks run in the order registered: the frame benchmarks first, as the later ones make the reference
  // device afresh, which drops the pictures the frames were replayed with.
  bench::RegisterFrameBenchmarks();
  bench::RegisterStartupBenchmarks();
  bench::RegisterContentBenchmarks();
  bench::RegisterMemoryBenchmarks();
  bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::ReleaseFrameDevices();
  bench::PrintTargets();
  benchmark::Shutdown();
  return 0;
}
