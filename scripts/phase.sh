# Sourced by make test's scripts. `phase NAME COMMAND...` runs the command, prints how long it took as it
# ends and, when PHASE_TIMES names a file, adds "NAME MILLISECONDS EXIT" to it for the table at the end.
# Its exit status is the command's.
phase() {
  local name=$1 start rc ms
  shift
  start=$(date +%s%N)
  if "$@"; then rc=0; else rc=$?; fi
  ms=$((($(date +%s%N) - start) / 1000000))
  printf '== %s: %d.%d s%s\n' "$name" $((ms / 1000)) $((ms % 1000 / 100)) "$( ((rc == 0)) || echo ', FAILED')"
  if [ -n "${PHASE_TIMES:-}" ]; then printf '%s %d %d\n' "$name" "$ms" "$rc" >>"$PHASE_TIMES"; fi
  return "$rc"
}
# `phase NAME quietly COMMAND...`: the command's output is dropped, not the phase's own line.
quietly() { "$@" >/dev/null; }
