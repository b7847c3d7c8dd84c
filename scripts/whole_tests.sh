#!/usr/bin/env bash
# Runs every test program of the given build folder whole, all its tests in one process, as ctest never
# does (it gives each test a process of its own): a test that leans on its own process fails here. The
# programs run side by side, those that measure real-time output alone afterwards, from the build folder
# as under ctest. Fails when any program fails.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=$(cd "${1:-build}" && pwd)
jobs=${WHOLE_JOBS:-$(nproc)}
list=$dir/test_programs.txt
[ -f "$list" ] || { echo "no $list: configure the build first"; exit 1; }
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run() {
  "$dir/$1" >"$logs/$1.log" 2>&1
  echo $? >"$logs/$1.rc"
}

start=$(date +%s)
running=0
while read -r program serial; do
  [ -n "$program" ] && [ "$serial" != TRUE ] || continue
  if (( running >= jobs )); then wait -n; running=$((running - 1)); fi
  (cd "$dir" && run "$program") &
  running=$((running + 1))
done <"$list"
wait
while read -r program serial; do
  [ -n "$program" ] && [ "$serial" = TRUE ] || continue
  (cd "$dir" && run "$program")
done <"$list"

failed=0
while read -r program serial; do
  [ -n "$program" ] || continue
  if [ "$(cat "$logs/$program.rc" 2>/dev/null)" = 0 ]; then
    echo "whole $program: $(grep -h '^\[  PASSED  \]' "$logs/$program.log")"
  else
    failed=1
    echo "whole $program: FAILED"
    grep -h '^\[  FAILED  \]' "$logs/$program.log" || tail -n 40 "$logs/$program.log"
  fi
done <"$list"
echo "whole test programs: $(( $(date +%s) - start )) s"
exit $failed
