#!/usr/bin/env bash
# make test: the format and layers checks, then three lanes side by side, each in a build folder of its own
# (build/ keeps the players' options):
#   ci    build-ci/ with warnings as errors, tests and benchmarks: the plain suite (each test in a process of
#         its own and every test program whole, in one ctest run), then the frames sheet (scripts/frames_sheet.sh)
#         beside the soak (scripts/soak.sh)
#   asan  build-asan/: the suite and the soak with AddressSanitizer and UndefinedBehaviorSanitizer
#         (scripts/sanitize.sh)
#   fuzz  build-fuzz/: every fuzz target for a bounded time (scripts/fuzz.sh)
# Each phase's time is printed as it ends, each lane's output when the lane ends, and a table of every
# phase at the end. Fails when any check fails.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh
ci=${CI_BUILD_DIR:-build-ci}
jobs=${JOBS:-$(nproc)}
logs=$PWD/$ci/make-test
rm -rf "$logs" && mkdir -p "$logs"
begin=$(date +%s%N)

export PHASE_TIMES=$logs/checks.times
phase format bash scripts/format-check.sh || exit 1
phase layers python3 scripts/layers-check.py || exit 1

# Line tables are all the sanitizers' and debuggers' reports need: -g1 builds faster than -g.
export PELLOX_CI_FLAGS="-O2 -g1 -DNDEBUG" PELLOX_SANITIZE_FLAGS="-O1 -g1 -DNDEBUG"
ci_lane() {
  phase configure cmake -S . -B "$ci" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$PELLOX_CI_FLAGS" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$PELLOX_CI_FLAGS" \
    -DPELLOX_WERROR=ON -DPELLOX_TESTS=ON -DPELLOX_BENCH=ON >/dev/null &&
    phase build cmake --build "$ci" -j "$jobs" &&
    phase ctest ctest --test-dir "$ci" --output-on-failure -j "$jobs" &&
    frames_and_soak
}
# The frames sheet plays one run after another: it goes beside the soak, which keeps every processor busy.
frames_and_soak() {
  local frames soak=0 sheet=0
  phase frames bash scripts/frames_sheet.sh "$ci" >"$logs/frames.log" 2>&1 &
  frames=$!
  phase soak bash scripts/soak.sh "$ci" || soak=$?
  wait "$frames" || sheet=$?
  cat "$logs/frames.log"
  ((soak == 0 && sheet == 0))
}

declare -A lane_of
for lane in ci asan fuzz; do
  (
    export PHASE_TIMES=$logs/$lane.times
    case $lane in
      ci) ci_lane ;;
      asan) JOBS=$jobs bash scripts/sanitize.sh ;;
      fuzz) JOBS=$jobs bash scripts/fuzz.sh ;;
    esac
  ) >"$logs/$lane.log" 2>&1 &
  lane_of[$!]=$lane
done

failed=()
for _ in ci asan fuzz; do
  wait -n -p pid
  rc=$?
  lane=${lane_of[$pid]}
  echo "=============== lane $lane: $( ((rc == 0)) && echo passed || echo FAILED) ==============="
  cat "$logs/$lane.log"
  ((rc == 0)) || failed+=("$lane")
done

total=$((($(date +%s%N) - begin) / 1000))
echo "=============== make test: phase times ==============="
for lane in checks ci asan fuzz; do
  [ -f "$logs/$lane.times" ] || continue
  while read -r name ms rc; do
    printf '%-6s %-16s %7d.%d s%s\n' "$lane" "$name" $((ms / 1000)) $((ms % 1000 / 100)) "$( ((rc == 0)) || echo '  FAILED')"
  done <"$logs/$lane.times"
done
printf '%-23s %7d.%d s\n' "total" $((total / 1000000)) $((total % 1000000 / 100000))
if ((${#failed[@]})); then
  echo "make test: FAILED (${failed[*]})"
  exit 1
fi
echo "make test: passed"
