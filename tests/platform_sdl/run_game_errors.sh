#!/usr/bin/env bash
# The real game where things go wrong. run_game_errors.sh GAME_DIR DRIVER MISSING
#   DRIVER glx | egl | offscreen, MISSING picture | sound | movie: that file is gone; the game draws with OpenGL
#     (forced) and must show the error box (confirmed here), end by itself with code 0 and never crash.
#   DRIVER none: no display at all; the game must say so on stderr and end at once.
#   DRIVER broken-gl: an OpenGL driver that cannot load; the game must draw with the reference device.
#   MISSING font (fontconfig finds none; the soundfont still loads) or font-no-audio (no audio device either,
#     which the game plays without and says so): start-up ends cleanly with code 0, no box, the reason on stderr.
set -u
game_dir=$1
driver=$2
missing=$3
fail_context="$driver, $missing"
source "$(dirname "$0")/game_run.sh" "$@"

# A copy of the game folder less the missing file.
copy_game "$game_dir" "$work/game" || fail "cannot copy $game_dir"
unset SDL_VIDEODRIVER PELLOX_DEVICE SDL_VIDEO_X11_FORCE_EGL
export SDL_AUDIODRIVER=dummy
case $missing in
  picture) rm "$work/game/img/logo.bmp" ;;
  sound) rm "$work/game/wav/b_bund.wav" ;;
  movie) rm "$work/game/mov/logo.mpg" ;;
  font*)
    printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$work/no-fonts.conf"
    export FONTCONFIG_FILE=$work/no-fonts.conf
    [ "$missing" = font-no-audio ] && export SDL_AUDIODRIVER=none
    ;;
esac
cd "$work/game" || fail "no game folder"

if [ "$driver" = none ]; then
  start=$(date +%s%N)
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 ./pellox >"$log" 2>&1
  rc=$?
  took=$((($(date +%s%N) - start) / 1000000))
  [ "$rc" -eq 0 ] || fail "exit code $rc"
  [ "$took" -lt 5000 ] || fail "took $took ms to give up"
  grep -q "No display found" "$log" || fail "no word on stderr"
  echo "ok: no display, ended after $took ms"
  exit 0
fi

if [ "$driver" != offscreen ]; then
  start_xvfb 1024 768
fi
case $driver in
  egl) export SDL_VIDEO_X11_FORCE_EGL=1 ;;
  offscreen) export SDL_VIDEODRIVER=offscreen && unset DISPLAY ;;
  broken-gl) mkdir "$work/no-drivers" && export LIBGL_DRIVERS_PATH=$work/no-drivers ;;
esac
[ "$driver" = broken-gl ] || export PELLOX_DEVICE=gl33

./pellox >"$log" 2>&1 &
game_pid=$!

# Answer the question (No: a window), confirm every error box, until the game ends.
errors=0
answered=""
[ -z "${DISPLAY:-}" ] && answered=1
ran=""
start=$(date +%s%N)
while kill -0 "$game_pid" 2>/dev/null; do
  elapsed=$((($(date +%s%N) - start) / 1000000))
  [ "$elapsed" -gt 60000 ] && fail "the game did not end"
  if [ -z "$answered" ]; then
    box=$(find_window "ゲームタイトル")
    [ -n "$box" ] && { xdotool key --window "$box" Escape; answered=1; }
  fi
  confirm_error_box && continue
  if [ "$driver" = broken-gl ] && [ -z "$ran" ]; then
    game=$(find_window "Pellox _ [0-9]{3}FPS")
    if [ -n "$game" ]; then
      wait_drawn || fail "nothing was drawn on the screen"
      ran=1
      xdotool key --window "$game" Escape
    fi
  fi
  sleep 0.1
done
expect_exit 0 "the game did not end"
grep -q "X Error" "$log" && fail "an X error"
if [ "$driver" = broken-gl ]; then
  [ -n "$ran" ] || fail "the game never ran"
  grep -q "ソフトウェアデバイス" "$log" || fail "the reference device was not made"
  echo "ok: broken OpenGL driver, the reference device drew"
  exit 0
fi
grep -q "高性能ハード" "$log" || fail "the game did not draw with OpenGL"
if [ "${missing#font}" != "$missing" ]; then
  [ "$errors" -eq 0 ] || fail "$errors error box(es)"
  grep -q "^start-up ended: the game font cannot be made" "$log" || fail "no reason on stderr"
  if [ "$missing" = font-no-audio ]; then
    grep -q "^audio: no audio device, the game plays silent" "$log" || fail "no word of the missing audio device"
  fi
  echo "ok: $driver, no font found$([ "$missing" = font-no-audio ] && echo " nor audio device"): ended with code 0 and its reason"
  exit 0
fi
[ "$driver" = offscreen ] && grep -q "^ERROR: " "$log" && errors=1
[ "$errors" -gt 0 ] || fail "no error box"
echo "ok: $driver, missing $missing: $errors error box(es), exit code 0"
