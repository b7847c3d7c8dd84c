#!/usr/bin/env bash
# make test: the format and layers checks, then three lanes side by side, each in a build folder of its own
# (build/ keeps the players' options):
#   ci    build-ci/ with warnings as errors, tests and benchmarks: the plain suite (each test in a process of
#         its own and every test program whole, in one ctest run), then the frames sheet (scripts/frames_sheet.sh)
#         beside the soak (scripts/soak.sh)
#   asan  build-asan/: the suite and the soak with AddressSanitizer and UndefinedBehaviorSanitizer
#         (scripts/sanitize.sh)
#   fuzz  build-fuzz/: every fuzz target for a bounded time (scripts/fuzz.sh)
# The checks print their times as they end; a lane's output, its phases' times among it, is printed when the
# lane ends, and a table of every phase closes the run. A failed phase does not stop the others: each lane
# runs every check that does not need what failed, the table names each phase not run and why, and the run
# fails when any check fails.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/phase.sh
ci=${CI_BUILD_DIR:-build-ci}
jobs=${JOBS:-$(nproc)}
logs=$PWD/$ci/make-test
rm -rf "$logs" && mkdir -p "$logs"
begin=$(date +%s%N)

failed=()
export PHASE_TIMES=$logs/checks.times
phase format bash scripts/format-check.sh || failed+=(format)
phase layers python3 scripts/layers-check.py || failed+=(layers)

# Line tables are all the sanitizers' and debuggers' reports need: -g1 builds faster than -g.
export PELLOX_CI_FLAGS="-O2 -g1 -DNDEBUG" PELLOX_SANITIZE_FLAGS="-O1 -g1 -DNDEBUG"
# The frames sheet and the soak run whatever the suite found.
ci_lane() {
  local tests=0 rest=0
  phase configure quietly cmake -S . -B "$ci" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$PELLOX_CI_FLAGS" -DCMAKE_C_FLAGS_RELWITHDEBINFO="$PELLOX_CI_FLAGS" \
    -DPELLOX_WERROR=ON -DPELLOX_TESTS=ON -DPELLOX_BENCH=ON &&
    phase build cmake --build "$ci" -j "$jobs" || return 1
  phase ctest ctest --test-dir "$ci" --output-on-failure -j "$jobs" || tests=1
  frames_and_soak || rest=1
  ((tests == 0 && rest == 0))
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

# Every phase of each lane in the order it runs, for the table: one that did not run is named there with why.
declare -A lane_phases=(
  [checks]="format layers"
  [ci]="configure build ctest frames soak"
  [asan]="asan-configure asan-build asan-ctest asan-window asan-soak"
  [fuzz]="fuzz-configure fuzz-build fuzz-run"
)

declare -A lane_of lane_rc=([checks]=0)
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

for _ in ci asan fuzz; do
  wait -n -p pid
  rc=$?
  lane=${lane_of[$pid]}
  echo "=============== lane $lane: $( ((rc == 0)) && echo passed || echo FAILED) ==============="
  cat "$logs/$lane.log"
  ((rc == 0)) || failed+=("$lane")
  lane_rc[$lane]=$rc
done

# One row of the table: lane, phase, time or why it did not run.
row() { printf '%-6s %-16s %s\n' "$1" "$2" "$3"; }
# The lane's phases as they ran, then each of the others with why it did not: a phase before it failed, or
# (a configure phase) its build folder was configured already.
table_of() {
  local lane=$1 name ms rc why i=0 failed_at="" any_failed=""
  declare -A ran=() order=()
  for name in ${lane_phases[$lane]}; do order[$name]=$((i++)); done
  if [ -f "$logs/$lane.times" ]; then
    while read -r name ms rc; do
      ran[$name]=1
      ((rc == 0)) || any_failed=1
      row "$lane" "$name" "$(printf '%7d.%d s' $((ms / 1000)) $((ms % 1000 / 100)))$( ((rc == 0)) || echo '  FAILED')"
      if ((rc != 0)) && [ -n "${order[$name]:-}" ] && { [ -z "$failed_at" ] || ((order[$name] < order[$failed_at])); }; then
        failed_at=$name
      fi
    done <"$logs/$lane.times"
  fi
  for name in ${lane_phases[$lane]}; do
    [ -n "${ran[$name]:-}" ] && continue
    if [ -n "$failed_at" ] && ((order[$failed_at] < order[$name])); then
      why="$failed_at failed"
    elif [[ $name == *configure ]]; then
      why="its build folder was configured already"
    else
      why="the lane ended before it: see $lane.log"
    fi
    row "$lane" "$name" "  not run ($why)"
  done
  if [ "${lane_rc[$lane]}" != 0 ] && [ -z "$any_failed" ]; then row "$lane" "" "  FAILED outside its phases: see $lane.log"; fi
}

total=$((($(date +%s%N) - begin) / 1000))
echo "=============== make test: phase times ==============="
for lane in checks ci asan fuzz; do table_of "$lane"; done
printf '%-23s %7d.%d s\n' "total" $((total / 1000000)) $((total % 1000000 / 100000))
if ((${#failed[@]})); then
  echo "make test: FAILED (${failed[*]})"
  exit 1
fi
echo "make test: passed"
