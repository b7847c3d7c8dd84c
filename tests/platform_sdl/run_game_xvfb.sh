#!/usr/bin/env bash
# Starts the real game under Xvfb with Mesa's software OpenGL, answers the start-up question (No: windowed,
# Yes: full screen), checks the window, its title and the device made, presses Esc and expects exit code 0.
# A third argument forces a device kind (PELLOX_DEVICE, e.g. gl33); without it Mesa's software OpenGL is
# declined and the reference device draws. A fourth argument starts the game from an empty folder, by its
# full path (elsewhere) or through a symlink on PATH (symlink): it must still show its own content.
set -u
source "$(dirname "$0")/game_run.sh" "$@"
game_dir=$(cd "$1" && pwd) || fail "no game folder $1"
answer=$2
device=${3:-}
start_from=${4:-here}
screen_w=1024
screen_h=768

start_xvfb "$screen_w" "$screen_h"
unset SDL_VIDEODRIVER
if [ -n "$device" ]; then export PELLOX_DEVICE=$device; else unset PELLOX_DEVICE; fi

program=$game_dir/pellox
case $start_from in
  here) program=./pellox && cd "$game_dir" ;;
  symlink) mkdir "$work/bin" && ln -s "$program" "$work/bin/pellox" && export PATH=$work/bin:$PATH && program=pellox ;;
esac
[ "$start_from" = here ] || { mkdir "$work/elsewhere" && cd "$work/elsewhere"; } || fail "no folder to start from"
"$program" >"$log" 2>&1 &
game_pid=$!

box=$(wait_window "ゲームタイトル") || fail "the start-up question did not appear"
mode=full
[ "$answer" = No ] && mode=windowed
case $answer in
  No) xdotool key --window "$box" Escape ;;
  Yes) xdotool key --window "$box" Return ;;
esac

# Until the game runs: an error box (a missing picture) is confirmed and counted; the game then ends itself.
errors=0
game=""
start=$(date +%s%N)
while kill -0 "$game_pid" 2>/dev/null; do
  confirm_error_box && continue
  elapsed=$((($(date +%s%N) - start) / 1000000))
  [ "$elapsed" -gt 20000 ] && fail "the game neither ran nor ended"
  # An unanswered question means full screen; answered No, that is a fault.
  if [ "$mode" = windowed ] && grep -q "^SDL_ShowMessageBox:" "$log"; then
    fail "the question box failed after it was shown, so the game went full screen"
  fi
  if [ "$mode" = windowed ]; then
    game=$(find_window "Pellox _ [0-9]{3}FPS")
  elif [ "$elapsed" -gt 2000 ]; then
    game=$(find_window "Pellox")  # full screen keeps the plain title
  fi
  [ -n "$game" ] && break
  sleep 0.1
done

[ "$errors" -eq 0 ] || fail "$errors error box(es)"
[ -n "$game" ] || fail "the game ended before Esc"
geometry=$(xwininfo -id "$game" | awk '/Width:/{w=$2} /Height:/{h=$2} /Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print w"x"h"+"x"+"y}')
if [ "$mode" = windowed ]; then
  [ "$geometry" = "640x480+0+0" ] || fail "window is $geometry, not 640x480 at 0,0"
else
  [ "$geometry" = "${screen_w}x${screen_h}+0+0" ] || fail "full-screen window is $geometry"
fi
wait_drawn || fail "nothing was drawn on the screen"
xdotool key --window "$game" Escape

if [ "$device" = gl33 ]; then
  grep -q "高性能ハード" "$log" || fail "the game did not get the forced OpenGL 3.3 device"
elif grep -q -e "is a software rasterizer; not used" -e "no hardware acceleration; not used" "$log"; then
  grep -q "ソフトウェアデバイス" "$log" || fail "OpenGL was declined but the reference device was not made"
else
  grep -q "高性能ハード" "$log" || fail "the game did not get the OpenGL hardware device"
fi

for _ in $(seq 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
expect_exit 0 "the game did not exit after Esc"
echo "ok: $answer$([ "$start_from" = here ] || echo ", started $start_from")"
