#!/usr/bin/env bash
# A movie whose sound runs far ahead of its pictures holds the game up no longer than the game's own movie does.
# run_game_movie_flood.sh GAME_DIR MOVIE headless|sigterm, with MOVIE put in the place of the game's movie:
#   headless  1,100 frames of the headless runner from the start take at most three times as long as over the
#             game's own movie (each the fastest of three runs, taken in turns, so that a busy moment of the
#             machine counts against neither)
#   sigterm   the real game under Xvfb, sent SIGTERM as the movie opens, ends within a second
set -u
limit=120
source "$(dirname "$0")/game_run.sh" "$@"
game_dir=$(cd "$1" && pwd) || fail "no game folder $1"
movie=$2
mode=$3
[ -f "$movie" ] || fail "no movie $movie"

# A whole copy of the game folder (its programs find their folder by their own path, and the movie module is
# loaded only from a file of its own); with the movie given in its place unless told "own".
make_copy() {
  cp -r "$game_dir" "$1" || fail "cannot copy $game_dir"
  [ "$2" = own ] || cp "$movie" "$1/mov/logo.mpg" || fail "cannot place $movie"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

headless_ms() {
  local start rc
  start=$(now_ms)
  (cd "$1" && ./pellox-headless --dir . --frames 1100) >"$log" 2>&1
  rc=$?
  [ "$rc" -eq 0 ] || fail "the headless runner in $1 ended with code $rc"
  echo $(($(now_ms) - start))
}

case $mode in
  headless)
    make_copy "$work/own" own
    make_copy "$work/flood" flood
    own_best="" flood_best=""
    for _ in 1 2 3; do
      t=$(headless_ms "$work/own") || exit 1
      [ -z "$own_best" ] || [ "$t" -lt "$own_best" ] && own_best=$t
      t=$(headless_ms "$work/flood") || exit 1
      [ -z "$flood_best" ] || [ "$t" -lt "$flood_best" ] && flood_best=$t
    done
    echo "1,100 frames: $own_best ms over the game's movie, $flood_best ms over $(basename "$movie")"
    [ "$flood_best" -le $((3 * own_best)) ] || fail "more than three times as long as over the game's movie"
    echo "ok: headless"
    ;;
  sigterm)
    make_copy "$work/game" flood
    start_xvfb 1024 768
    unset SDL_VIDEODRIVER PELLOX_DEVICE
    export SDL_AUDIODRIVER=dummy
    # A background job of a script ignores SIGINT, and the game keeps a signal its starter ignored.
    (cd "$work/game" && exec env --default-signal=INT ./pellox) >"$log" 2>&1 &
    game_pid=$!
    box=$(wait_window "ゲームタイトル") || fail "the start-up question did not appear"
    xdotool key --window "$box" Escape
    game=$(wait_window "Pellox _ [0-9]{2,3}FPS") || fail "the game did not run"
    # START ends the logo at once; the movie module is loaded as the movie opens.
    xdotool key --window "$game" Return
    opened=""
    for _ in $(seq 300); do
      grep -q "pellox-movie.so" "/proc/$game_pid/maps" 2>/dev/null && { opened=1; break; }
      kill -0 "$game_pid" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$opened" ] || fail "the movie did not open"
    sent=$(now_ms)
    kill -TERM "$game_pid"
    while kill -0 "$game_pid" 2>/dev/null; do
      took=$(($(now_ms) - sent))
      [ "$took" -gt 1000 ] && fail "still running $took ms after SIGTERM"
      sleep 0.02
    done
    took=$(($(now_ms) - sent))
    wait "$game_pid"
    rc=$?
    game_pid=""
    # Its usual shut-down, or the end by the signal while the movie's error box is open.
    [ "$rc" -eq 0 ] || [ "$rc" -eq 143 ] || fail "exit code $rc"
    echo "ok: ended $took ms after SIGTERM in the movie, with code $rc"
    ;;
  *)
    fail "no mode $mode"
    ;;
esac
