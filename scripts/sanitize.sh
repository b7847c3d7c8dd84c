#!/usr/bin/env bash
# The whole test suite and the soak again, built with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/. Any sanitizer report fails the test that made it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh
dir=${SANITIZE_BUILD_DIR:-build-asan}
jobs=${JOBS:-$(nproc)}

# No single allocation above 1.1 GB: the largest picture the loaders take is 1 GB.
export ASAN_OPTIONS="max_allocation_size_mb=1100"
# Quoted: the checkout's path may hold spaces.
export LSAN_OPTIONS="suppressions='$PWD/scripts/lsan.supp':print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1"

# The benchmarks are not run here: they are not built either. -O1, as the sanitizers advise: it builds
# much faster than -O2 and reports the same faults. make test passes -g1 in PELLOX_SANITIZE_FLAGS.
flags=${PELLOX_SANITIZE_FLAGS:-"-O1 -g -DNDEBUG"}
[ -f "$dir/build.ninja" ] ||
  phase asan-configure quietly cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$flags" -DPELLOX_BENCH=OFF \
    -DPELLOX_WERROR=ON -DPELLOX_SANITIZE=address,undefined
# Built as HACKING.md's line builds it: the programs the build runs get their leak suppressions from the
# build itself, not from the tests' options above.
phase asan-build env -u LSAN_OPTIONS cmake --build "$dir" -j "$jobs"

# Sound and the real window keep time with the wall clock: their tests take turns with each other (a ctest
# resource lock). Mesa unloads its driver before the leak report, so its leftovers cannot be told from ours
# there: the window and OpenGL tests run apart, without the leak check (memory errors are still caught).
# The window tests and the soak run whatever the suite found.
suite=0
phase asan-ctest ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE platform_sdl || suite=$?
# The window tests mostly wait on the real game: they go beside the soak, whose seeds yield to them (nice).
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" phase asan-window ctest --test-dir "$dir" --output-on-failure -j "$jobs" \
  -L platform_sdl >"$dir/window.log" 2>&1 &
window=$!
soak=0 shown=0
phase asan-soak bash scripts/soak.sh "$dir" || soak=$?
wait "$window" || shown=$?
cat "$dir/window.log"
((suite == 0 && soak == 0 && shown == 0))
