// Content generation: each generator run into an empty temporary folder, as the build runs it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchmarks.h"
#include "bench/spawn.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

void Generate(benchmark::State& state, std::vector<std::string> argv) {
  // argv[0] is the generator's path, so argv must hold at least one entry.
  if (argv[0].empty() || !fs::exists(argv[0])) {
    state.SkipWithError("the generator is not built");
    return;
  }
  // Each iteration gets a fresh folder, so no run finds the files of an earlier one.
  for (auto _ : state) {
    char pattern[] = "/tmp/pellox-bench-content-XXXXXX";
    if (!mkdtemp(pattern)) {
      state.SkipWithError("cannot make a temporary folder");
      return;
    }
    std::vector<std::string> args = argv;
    // The folder becomes the first argument, ahead of the mode: {sounds, "effects"} runs as
    // sounds, folder, effects. The insertion is made in a copy, or folders would pile up over the
    // iterations.
    args.insert(args.begin() + 1, pattern);
    ChildRun run = RunChild(args);
    std::error_code ec;
    // Deleted before the exit code is looked at, so a failed run leaves no folder either.
    fs::remove_all(pattern, ec);
    if (run.exitCode != 0) {
      state.SkipWithError("the generator failed");
      return;
    }
    // Reports only the child's own time; making and deleting the folder is left out.
    state.SetIterationTime(run.seconds);
  }
}

}  // namespace

void RegisterContentBenchmarks() {
  const std::string pictures = PELLOX_CONTENTGEN, sounds = PELLOX_SOUNDGEN;
  const std::pair<const char*, std::vector<std::string>> runs[] = {
      {"Content/pictures", {pictures}},
      {"Content/effects", {sounds, "effects"}},
      {"Content/tunes", {sounds, "tunes"}},
      {"Content/movie", {sounds, "movie"}},
  };
  for (const auto& [name, argv] : runs)
    benchmark::RegisterBenchmark(name, Generate, argv)->UseManualTime()->Unit(benchmark::kMillisecond);
}

}  // namespace bench
