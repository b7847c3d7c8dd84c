#!/usr/bin/env bash
# make test's own run (scripts/test.sh with the lanes' scripts, sanitize.sh and fuzz.sh, as they are) over
# stand-ins for the builds and the checks, which fail where a case says: a failed phase hides no other.
# The lanes run every check that does not need what failed, the closing table names each phase that did
# not run and why, and the run fails. run_make_test_stubbed.sh SOURCE_DIR
set -u
source_dir=$(cd "$1" && pwd) || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 case_failures=0
fail() {
  echo "FAIL ($case): $*"
  failures=$((failures + 1)) case_failures=$((case_failures + 1))
}
# After a case's checks: its run's output, if any failed.
end_case() {
  ((case_failures == 0)) || { echo "--- make test's output ($case)" && cat "$work/out"; }
  case_failures=0
}

# The stand-ins: each fails when STUB_FAIL holds its word ("configure:DIR", "build:DIR", "ctest:DIR",
# "format", "layers", "soak", "frames").
mkdir -p "$work/bin"
cat >"$work/bin/cmake" <<'STUB'
#!/usr/bin/env bash
dir="" build=""
while (($#)); do
  case $1 in
    -B) dir=$2 && shift ;;
    --build) dir=$2 build=1 && shift ;;
  esac
  shift
done
name=${dir##*/}
mkdir -p "$dir"
if [ -n "$build" ]; then
  [[ " $STUB_FAIL " == *" build:$name "* ]] && exit 1
  # The fuzz lane's targets: one that passes.
  mkdir -p "$dir/fuzz" && printf '#!/bin/sh\nexit 0\n' >"$dir/fuzz/fuzz_stub" && chmod +x "$dir/fuzz/fuzz_stub"
  exit 0
fi
[[ " $STUB_FAIL " == *" configure:$name "* ]] && exit 1
touch "$dir/build.ninja"
STUB
cat >"$work/bin/ctest" <<'STUB'
#!/usr/bin/env bash
while (($#)); do [ "$1" = --test-dir ] && dir=$2; shift; done
[[ " $STUB_FAIL " != *" ctest:${dir##*/} "* ]]
STUB
stub_check() {
  printf '#!/usr/bin/env bash\n[[ " $STUB_FAIL " != *" %s "* ]]\n' "$2" >"$1"
}
chmod +x "$work/bin/cmake" "$work/bin/ctest"

# run_case NAME STUB_FAIL: make test's scripts in a tree of their own, over the stand-ins.
run_case() {
  case=$1
  local tree=$work/$1
  mkdir -p "$tree/scripts"
  cp "$source_dir"/scripts/{test.sh,phase.sh,sanitize.sh,fuzz.sh,lsan.supp} "$tree/scripts/"
  stub_check "$tree/scripts/format-check.sh" format
  stub_check "$tree/scripts/soak.sh" soak
  stub_check "$tree/scripts/frames_sheet.sh" frames
  printf 'import os, sys\nsys.exit("layers" in os.environ.get("STUB_FAIL", "").split())\n' >"$tree/scripts/layers-check.py"
  STUB_FAIL=$2 PATH=$work/bin:$PATH JOBS=2 FUZZ_SECONDS=1 bash "$tree/scripts/test.sh" >"$work/out" 2>&1
  status=$?
}
# expect_row LANE PHASE WHAT: the closing table has that row (WHAT: "time", "time FAILED" or a "not run (...)").
expect_row() {
  local what=$3
  case $3 in
    time) what='[0-9]+\.[0-9] s' ;;
    "time FAILED") what='[0-9]+\.[0-9] s  FAILED' ;;
    *) what=$(sed 's/[()]/\\&/g' <<<"$3") ;;
  esac
  sed -n '/make test: phase times/,$p' "$work/out" | grep -qE "^$1 +$2 +$what\$" ||
    fail "no row '$1 $2 $3' in the table"
}

run_case passing ""
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qx "make test: passed" "$work/out" || fail "not passed"
for row in "ci configure" "ci build" "ci ctest" "ci frames" "ci soak" "asan asan-configure" "asan asan-build" \
  "asan asan-ctest" "asan asan-window" "asan asan-soak" "fuzz fuzz-configure" "fuzz fuzz-build" "fuzz fuzz-run"; do
  expect_row ${row} time
done
end_case

# Checks that fail: every lane still runs; the suites that fail: what comes after them in their lanes still runs.
run_case "failed checks and suites" "format layers ctest:build-ci ctest:build-asan"
[ "$status" -ne 0 ] || fail "passed"
grep -qx "make test: FAILED (.*)" "$work/out" || fail "no word that it failed"
expect_row checks format "time FAILED"
expect_row checks layers "time FAILED"
expect_row ci ctest "time FAILED"
expect_row ci frames time
expect_row ci soak time
expect_row asan asan-ctest "time FAILED"
expect_row asan asan-window "time FAILED"
expect_row asan asan-soak time
expect_row fuzz fuzz-run time
end_case

# Builds that fail: what needs them is named, with why, and the rest still runs.
run_case "failed builds" "configure:build-ci build:build-asan soak"
[ "$status" -ne 0 ] || fail "passed"
expect_row ci configure "time FAILED"
for phase in build ctest frames soak; do expect_row ci "$phase" "not run (configure failed)"; done
expect_row asan asan-build "time FAILED"
for phase in asan-ctest asan-window asan-soak; do expect_row asan "$phase" "not run (asan-build failed)"; done
expect_row fuzz fuzz-run time
end_case

((failures == 0)) && echo "ok: every phase in the table, the run failed where a phase failed"
((failures == 0))
