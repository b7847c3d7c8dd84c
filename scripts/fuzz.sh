#!/usr/bin/env bash
# Builds the fuzz targets with clang as libFuzzer programs (with ASan and UBSan) in build-fuzz/ and runs
# them all at once, each for FUZZ_SECONDS from its seed corpus with a fixed seed. A crash, a leak, a hang
# or a sanitizer report fails; the input is kept in build-fuzz/crashes/ for a regression test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh
# Absolute: the fuzz programs work in a folder of their own.
dir=$(realpath -m "${FUZZ_BUILD_DIR:-build-fuzz}")
seconds=${FUZZ_SECONDS:-25}
jobs=${JOBS:-$(nproc)}

flags=${PELLOX_CI_FLAGS:-"-O2 -g -DNDEBUG"}
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ phase fuzz-configure quietly cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DPELLOX_FUZZ=ON \
    -DPELLOX_WERROR=ON -DPELLOX_SANITIZE=fuzzer-no-link,address,undefined
fi
phase fuzz-build cmake --build "$dir" -j "$jobs" --target fuzzers
# Quoted: the checkout's path may hold spaces.
export LSAN_OPTIONS="suppressions='$PWD/scripts/lsan.supp':print_suppressions=0"
# Every target at once; fails when any fails.
run_targets() {
  rm -rf "$dir/runs" "$dir/crashes" && mkdir -p "$dir/runs" "$dir/crashes"
  local pids=() names=() temps=() failed=0 program name seeds known work tmp i runs
  for program in "$dir"/fuzz/fuzz_*; do
    name=${program##*/fuzz_}
    seeds=$PWD/tests/fuzz/corpus/$name
    known=()
    [ -d "tests/fuzz/regressions/$name" ] && known=("$PWD/tests/fuzz/regressions/$name")
    work=$dir/runs/$name
    mkdir -p "$work/corpus"
    # The targets write their input to a file for the game to read; memory makes that fast.
    tmp=$(mktemp -d /dev/shm/pellox-fuzz.XXXXXX 2>/dev/null || mktemp -d "$work/tmp.XXXXXX")
    temps+=("$tmp")
    # New inputs go to the scratch corpus; the seeds and the inputs that once crashed stay as they are.
    TMPDIR=$tmp "$program" -seed=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$dir/crashes/$name-" \
      "$work/corpus" "$seeds" "${known[@]}" >"$work/log" 2>&1 &
    pids+=($!) names+=("$name")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/runs/${names[$i]}/log" | grep -o '[0-9]*$' || true)
      echo "fuzz ${names[$i]}: ${runs:-?} inputs, no crash"
    else
      failed=1
      echo "fuzz ${names[$i]}: FAILED"
      grep -E -A30 'ERROR|runtime error|check failed|deadly signal|Test unit written' "$dir/runs/${names[$i]}/log" | head -60
    fi
  done
  rm -rf "${temps[@]}"
  return $failed
}
phase fuzz-run run_targets
