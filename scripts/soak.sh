#!/usr/bin/env bash
# Runs the soak (pellox-soak, built in the given build folder): every seed in a process of its own, as many
# at once as there are processors, and prints each seed's frames and memory figures. Fails when any seed fails.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
program=$dir/pellox-soak
jobs=${SOAK_JOBS:-$(nproc)}
seeds=$("$program" --gtest_list_tests | awk '/^ / {print $1}')
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
start=$(date +%s)
running=0
for seed in $seeds; do
  if (( running >= jobs )); then wait -n; running=$((running - 1)); fi
  # nice: the real-time tests that may run beside the soak keep their share of the processors.
  ( nice -n 10 "$program" --gtest_filter="Seeds/SoakTest.$seed" >"$logs/${seed//\//_}.log" 2>&1
    echo $? >"$logs/${seed//\//_}.rc" ) &
  running=$((running + 1))
done
wait
failed=0
for seed in $seeds; do
  name=${seed//\//_}
  if [ "$(cat "$logs/$name.rc" 2>/dev/null)" = 0 ]; then
    grep '^soak seed' "$logs/$name.log"
  else
    failed=1
    echo "soak $seed: FAILED"
    cat "$logs/$name.log"
  fi
done
echo "soak in $dir: $(( $(date +%s) - start )) s"
exit $failed
