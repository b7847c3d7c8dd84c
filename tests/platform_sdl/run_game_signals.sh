#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end the real game within a second in each state, the progress record whole.
# run_game_signals.sh GAME_DIR: every signal is sent while the start-up question is open, while an error box is
# open (a missing picture) and while a scene runs. With a box open the game ends by the signal and its box goes
# too; in a scene it shuts down as usual, with code 0.
set -u
limit=150
source "$(dirname "$0")/game_run.sh" "$@"
game_dir=$1

start_xvfb 1024 768
unset SDL_VIDEODRIVER PELLOX_DEVICE
export SDL_AUDIODRIVER=dummy

record=$(printf '%2d' 1 1 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0)
number_of() { kill -l "$1"; }

# What is left of the game: its boxes, and those of the given processes that still run (not zombies).
leftovers() {
  local pid
  [ -n "$(find_window "ゲームタイトル")" ] && echo "the question box"
  [ -n "$(find_window "ERROR")" ] && echo "the error box"
  for pid in $1; do
    case $(ps -o stat= -p "$pid") in
      "" | Z*) ;;
      *) echo "process $pid" ;;
    esac
  done
}

# run_case STATE SIGNAL
run_case() {
  local state=$1 sig=$2 box target children sent took want
  fail_context="$state, SIG$sig"
  rm -rf "$work/game"
  copy_game "$game_dir" "$work/game" || fail "cannot copy $game_dir"
  rm -f "$work/game/text/menu/clearC.txt"
  printf '%s' "$record" >"$work/game/text/menu/clearC.txt"
  [ "$state" = error-box ] && rm "$work/game/img/logo.bmp"
  # A background job of a script ignores SIGINT, and the game keeps a signal its starter ignored.
  (cd "$work/game" && exec env --default-signal=INT ./pellox) >"$log" 2>&1 &
  game_pid=$!

  box=$(wait_window "ゲームタイトル") || fail "the start-up question did not appear"
  target=$box
  case $state in
    error-box)
      xdotool key --window "$box" Escape
      target=$(wait_window "ERROR") || fail "no error box"
      ;;
    scene)
      xdotool key --window "$box" Escape
      target=$(wait_window "Pellox _ [0-9]{3}FPS") || fail "the game did not run"
      ;;
  esac
  children=$(ps --ppid "$game_pid" -o pid=)  # a box is shown by a process of its own

  sent=$(date +%s%N)
  kill -"$sig" "$game_pid"
  while kill -0 "$game_pid" 2>/dev/null; do
    took=$((($(date +%s%N) - sent) / 1000000))
    [ "$took" -gt 1000 ] && fail "still running $took ms after the signal"
    sleep 0.02
  done
  took=$((($(date +%s%N) - sent) / 1000000))
  want=0
  [ "$state" = scene ] || want=$((128 + $(number_of "$sig")))
  expect_exit "$want" "still running after the signal"
  # The box and its process go within a moment of the game.
  for _ in $(seq 20); do
    [ -z "$(leftovers "$children")" ] && break
    sleep 0.05
  done
  [ -z "$(leftovers "$children")" ] || fail "outlived the game: $(leftovers "$children")"
  [ "$(cat "$work/game/text/menu/clearC.txt")" = "$record" ] || fail "the progress record changed"
  echo "ok: $state, SIG$sig: ended after $took ms with code $want"
}

for state in question error-box scene; do
  for sig in TERM INT HUP; do
    run_case "$state" "$sig"
  done
done
