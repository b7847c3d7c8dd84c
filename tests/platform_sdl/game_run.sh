# Sourced, with the script's own arguments, by the scripts that run the real game (run_game_xvfb.sh,
# run_game_errors.sh, run_game_signals.sh). They give up before ctest's own timeout does: ctest kills a script
# outright, which would leave the game and Xvfb running, whereas timeout's TERM lets it clean up ($limit
# seconds, 80 unless the script set it). Then: a scratch folder with the game's log, clean-up of the game and
# Xvfb at the end, fail, which names $fail_context when set, and the helpers below.
limit=${limit:-80}
if [ -z "${GAME_RUN_TIMED:-}" ]; then
  GAME_RUN_TIMED=1 exec timeout -k 5 "$limit" bash "$0" "$@"
fi

fail() {
  echo "FAIL${fail_context:+ ($fail_context)}: $*"
  [ -f "$log" ] && { echo "--- game output"; cat "$log"; }
  exit 1
}

work=$(mktemp -d)
log=$work/game.log
game_pid=""
xvfb_pid=""
cleanup() {
  [ -n "$game_pid" ] && { kill "$game_pid" 2>/dev/null; sleep 0.5; kill -KILL "$game_pid" 2>/dev/null; }
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'echo "FAIL: gave up after $limit s"; exit 1' TERM INT

# start_xvfb W H: Xvfb on a free display (-displayfd, so several runs can go at once), with Mesa's software
# OpenGL behind it. It stays up between games: left to reset when its last client goes, it would refuse a
# game that connects meanwhile.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(head -1 "$work/display")
  # The server names its display before it answers; on a loaded machine the game could otherwise find no
  # display and rightly give up.
  for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  xwininfo -root >/dev/null 2>&1 || fail "Xvfb does not answer on $DISPLAY: $(cat "$work/xvfb.log")"
  export LIBGL_ALWAYS_SOFTWARE=1
}

# copy_game GAME_DIR TO: a copy of the game folder with every file linked on its own but the program, which is
# copied: the game finds its folder by its own path, symlinks followed.
copy_game() {
  cp -rs "$(cd "$1" && pwd)" "$2" && cp --remove-destination "$1/pellox" "$2/pellox"
}

# Prints the id of the first top-level window whose name matches the pattern.
find_window() {
  [ -n "${DISPLAY:-}" ] || return 0
  xwininfo -root -tree 2>/dev/null | grep -E "^ +0x[0-9a-f]+ \"$1\"" | awk '{print $1}' | head -1
}

# Waits up to 20 s for a window; the game must still be running meanwhile.
wait_window() {
  for _ in $(seq 200); do
    id=$(find_window "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Confirms the error box that is up, if any, and counts it in errors; false when none is.
confirm_error_box() {
  local box
  box=$(find_window "ERROR")
  [ -n "$box" ] || return 1
  errors=$((errors + 1))
  xdotool key --window "$box" Return
  sleep 0.3
}
