# Sourced, with the script's own arguments, by the scripts that run the real game (run_game_xvfb.sh,
# run_game_errors.sh, run_game_signals.sh). They give up before ctest's own timeout does: ctest kills a script
# outright, which would leave the game and Xvfb running, whereas timeout's TERM lets it clean up ($limit
# seconds, 80 unless the script set it). Then: a scratch folder with the game's log, clean-up of the game and
# Xvfb at the end, fail, which names $fail_context when set, and the helpers below.
limit=${limit:-80}
if [ -z "${GAME_RUN_TIMED:-}" ]; then
  GAME_RUN_TIMED=1 exec timeout -k 5 "$limit" bash "$0" "$@"
fi

# Says what was seen: whether the game still ran, the windows on the display and the game's output.
fail() {
  echo "FAIL${fail_context:+ ($fail_context)}: $*"
  if [ -n "$game_pid" ]; then
    kill -0 "$game_pid" 2>/dev/null && echo "--- the game still runs" || echo "--- the game has ended"
  fi
  [ -n "${DISPLAY:-}" ] && { echo "--- windows"; windows_present; }
  [ -f "$log" ] && { echo "--- game output"; cat "$log"; }
  exit 1
}

work=$(mktemp -d)
log=$work/game.log
game_pid=""
xvfb_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then
    kill "$game_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$game_pid" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# timeout signals the whole process group, the game and Xvfb too. A subshell (a wait's $(...)) that gets it
# ends; the script says why.
trap 'trap - TERM INT; [ "$BASHPID" = "$$" ] || exit 1; fail "gave up after $limit s"' TERM INT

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

# The top-level windows' ids.
top_windows() {
  xwininfo -root -children 2>/dev/null | awk '$1 ~ /^0x[0-9a-f]+$/ {print $1}'
}

# The window's name as its bytes (_NET_WM_NAME, else WM_NAME). They are read in hexadecimal: the tools print a
# name in the current locale's characters, and one that locale lacks (Japanese in the POSIX locale) not at all.
window_name() {
  local prop bytes
  for prop in _NET_WM_NAME WM_NAME; do
    bytes=$(xprop -id "$1" -notype -f "$prop" 8x ' $0+' "$prop" 2>/dev/null | grep -o '0x[0-9a-f]*' | sed 's/^0x/\\x/')
    [ -n "$bytes" ] && { printf '%b' "${bytes//$'\n'/}"; return 0; }
  done
}

# Each top-level window: id, name, whether it is shown.
windows_present() {
  local id
  for id in $(top_windows); do
    echo "$id \"$(window_name "$id")\" $(xwininfo -id "$id" 2>/dev/null | awk '/Map State:/ {print $3}')"
  done
}

# Prints the id of the first top-level window whose whole name matches the extended regular expression,
# byte for byte.
find_window() {
  [ -n "${DISPLAY:-}" ] || return 0
  local id
  for id in $(top_windows); do
    window_name "$id" | LC_ALL=C grep -qxE -e "$1" && { echo "$id"; return 0; }
  done
}

# Waits up to 20 s for a window; false at once when the game ends meanwhile.
wait_window() {
  local id
  for _ in $(seq 200); do
    id=$(find_window "$1")
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Waits up to 5 s for the window to go; false if it stays.
wait_window_gone() {
  for _ in $(seq 100); do
    xwininfo -id "$1" >/dev/null 2>&1 || return 0
    sleep 0.05
  done
  return 1
}

# Waits up to 5 s for something drawn on the screen (not all black); false at once when the game ends.
wait_drawn() {
  local max
  for _ in $(seq 50); do
    max=$(import -window root -format "%[max]" info: 2>/dev/null)
    [ -n "$max" ] && [ "$max" != 0 ] && return 0
    kill -0 "$game_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# expect_exit CODE WHY: the game has ended, with that exit code; while it still runs, fails saying WHY.
expect_exit() {
  kill -0 "$game_pid" 2>/dev/null && fail "$2"
  wait "$game_pid"
  local rc=$?
  game_pid=""
  [ "$rc" -eq "$1" ] || fail "exit code $rc, not $1"
}

# Confirms the error box that is up, if any, and counts it in errors; false when none is. A box still up after
# its key is pressed again and not counted again.
unclosed_box=""
confirm_error_box() {
  local box
  box=$(find_window "ERROR")
  [ -n "$box" ] || return 1
  [ "$box" = "$unclosed_box" ] || errors=$((errors + 1))
  xdotool key --window "$box" Return
  if wait_window_gone "$box"; then unclosed_box=""; else unclosed_box=$box; fi
}
