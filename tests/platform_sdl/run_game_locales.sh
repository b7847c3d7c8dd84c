#!/usr/bin/env bash
# The start-up question and the error box show their Japanese text and their buttons whatever locale the
# player's session has. run_game_locales.sh GAME_DIR: the real game, a picture missing, is started under Xvfb
# in each locale below; each box must be drawn pixel for pixel as in C.UTF-8, where its message line and its
# buttons are seen drawn first. The question is answered No, the error box confirmed, and the game ends with
# code 0.
set -u
# Five games, each as long as a window test may take on a busy machine under the sanitizers.
limit=400
source "$(dirname "$0")/game_run.sh" "$@"
game_dir=$1

start_xvfb 1024 768
unset SDL_VIDEODRIVER PELLOX_DEVICE
export SDL_AUDIODRIVER=dummy

# A locale whose character set is not UTF-8, made here: few machines have one installed.
locales=$work/locales
mkdir -p "$locales"
latin1=""
localedef -i en_US -f ISO-8859-1 "$locales/en_US.ISO-8859-1" >"$work/localedef.log" 2>&1 && latin1=1

# The case's environment of the game, as arguments of env, in game_env.
locale_env() {
  case $1 in
    utf8) game_env=(-u LC_ALL -u LC_CTYPE LANG=C.UTF-8) ;;
    unset) game_env=(-u LANG -u LC_ALL -u LC_CTYPE) ;;
    C) game_env=(-u LC_ALL -u LC_CTYPE LANG=C) ;;
    latin1) game_env=(-u LC_CTYPE LANG=C.UTF-8 LC_ALL=en_US.ISO-8859-1 "LOCPATH=$locales") ;;
    # Named by the session but not installed on this machine.
    missing) game_env=(-u LC_ALL -u LC_CTYPE LANG=xx_XX.UTF-8) ;;
  esac
}

# capture WINDOW FILE: the window's pixels.
capture() { import -window "$1" "png:$2" 2>/dev/null; }
# drawn_width FILE North|South: how wide what the box draws in its text colour (light on dark) spreads in
# that half of it.
drawn_width() {
  convert "$1" -gravity "$2" -crop 100%x50%+0+0 +repage -colorspace Gray -threshold 70% -format "%@" info: \
    2>/dev/null | sed 's/x.*//'
}
# reference_box NAME WINDOW MESSAGE_WIDTH: the box as drawn in C.UTF-8, captured until two captures agree, its
# message at least that wide and its buttons labelled.
reference_box() {
  local name=$1 box=$2 message="" buttons=""
  for _ in $(seq 100); do
    if capture "$box" "$work/$name.png" && capture "$box" "$work/$name.again.png" &&
      compare -metric AE "$work/$name.png" "$work/$name.again.png" null: 2>/dev/null; then
      message=$(drawn_width "$work/$name.png" North)
      buttons=$(drawn_width "$work/$name.png" South)
      [ "${message:-0}" -ge "$3" ] && [ "${buttons:-0}" -ge 8 ] && return 0
    fi
    sleep 0.05
  done
  fail "the $name box in C.UTF-8 did not show its text and buttons (message ${message:-?} px wide, buttons ${buttons:-?})"
}
# The box as drawn in this locale: captured until it is the reference's very picture.
same_box() {
  local name=$1 box=$2 differ=""
  for _ in $(seq 100); do
    capture "$box" "$work/seen.png" &&
      differ=$(compare -metric AE "$work/seen.png" "$work/$name.png" null: 2>&1) && return 0
    sleep 0.05
  done
  cp "$work/seen.png" "$work/$name-$case.png"
  fail "the $name box is not drawn as in C.UTF-8: $differ pixels differ ($(identify -format %wx%h "$work/seen.png") against $(identify -format %wx%h "$work/$name.png"))"
}

for case in utf8 unset C latin1 missing; do
  fail_context=$case
  if [ "$case" = latin1 ] && [ -z "$latin1" ]; then
    echo "not checked: latin1 (no non-UTF-8 locale could be made: $(head -1 "$work/localedef.log"))"
    continue
  fi
  rm -rf "$work/game"
  copy_game "$game_dir" "$work/game" || fail "cannot copy $game_dir"
  rm "$work/game/img/logo.bmp"
  locale_env "$case"
  (cd "$work/game" && exec env "${game_env[@]}" ./pellox) >"$log" 2>&1 &
  game_pid=$!

  box=$(wait_window "ゲームタイトル") || fail "the start-up question did not appear"
  # Either box's message is more than a dozen full-width letters wide.
  if [ "$case" = utf8 ]; then reference_box question "$box" 150; else same_box question "$box"; fi
  xdotool key --window "$box" Escape
  box=$(wait_window "ERROR") || fail "no error box"
  if [ "$case" = utf8 ]; then reference_box error "$box" 150; else same_box error "$box"; fi
  errors=0
  for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    confirm_error_box || sleep 0.1
  done
  expect_exit 0 "the game did not end"
  echo "ok: $case (${game_env[*]}): both boxes drawn as in C.UTF-8"
done
