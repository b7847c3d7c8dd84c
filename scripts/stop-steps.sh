#!/usr/bin/env bash
# Measures what a player hears where the game stops its sounds: the real game under Xvfb (windowed, the
# software device) with its sound written by SDL's disk driver in real time, played by keys at set times. For
# each run it lists every fall of the output into silence (10 ms and more of it) at its time in the output,
# with the sample before the silence, and the output's last sample (the quit), then the largest step into
# silence. The disk driver falls behind the clock as it writes, the more the busier the machine, so the keys'
# times are not the output's.
# Usage: scripts/stop-steps.sh BUILD_DIR [BUILD_DIR...]: every build's game plays the same runs in turn.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [BUILD_DIR...]" >&2; exit 2; }

work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display")
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=disk
unset SDL_DISKAUDIODELAY PELLOX_DEVICE SDL_VIDEODRIVER

window() { xwininfo -root -tree 2>/dev/null | grep -E "^ +0x[0-9a-f]+ \"$1\"" | awk '{print $1}' | head -1 || true; }

# play BUILD NAME [DELAY KEY]...: one run of BUILD's game, each KEY pressed DELAY seconds after the last.
play() {
  local build=$1 name=$2 raw=$work/out.raw id="" box=""
  shift 2
  rm -rf "$work/game" "$raw"
  cp -r "$build/game" "$work/game"
  (cd "$work/game" && SDL_DISKAUDIOFILE=$raw exec ./pellox >"$work/game.log" 2>&1) &
  game=$!
  for _ in $(seq 400); do box=$(window "ゲームタイトル"); [ -n "$box" ] && break; sleep 0.05; done
  [ -n "$box" ] || { echo "$build: the start-up question did not appear" >&2; exit 1; }
  xdotool key --window "$box" Escape  # No: windowed
  # The keys count from when the game runs and its output is being written.
  for _ in $(seq 400); do id=$(window "Pellox _ [0-9]{3}FPS"); [ -n "$id" ] && [ -s "$raw" ] && break; sleep 0.05; done
  [ -n "$id" ] || { echo "$build: the game did not start: $(cat "$work/game.log")" >&2; exit 1; }
  echo "$build, $name:"
  while [ $# -ge 2 ]; do
    sleep "$1"
    xdotool keydown --window "$id" "$2" 2>/dev/null || true
    sleep 0.1
    xdotool keyup "$2" 2>/dev/null || true  # by the server, so no key stays down for the next game
    shift 2
  done
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  game=""
  python3 - "$raw" <<'EOF'
import array, sys
samples = array.array('h')
with open(sys.argv[1], 'rb') as f:
    data = f.read()
samples.frombytes(data[:len(data) // 4 * 4])
rate, quiet = 44100, 441
frames = len(samples) // 2
level = [max(abs(samples[2 * i]), abs(samples[2 * i + 1])) for i in range(frames)]
worst, i = 0, 1
while i < frames:
    if level[i] == 0 and level[i - 1] != 0:
        j = i
        while j < frames and level[j] == 0 and j - i < quiet:
            j += 1
        if j - i >= quiet:
            print('  %6.2f s  silence after %d' % (i / rate, level[i - 1]))
            worst = max(worst, level[i - 1])
        i = j
    i += 1
last = level[-1] if frames else 0
print('  %6.2f s  the output ends at %d' % (frames / rate, last))
print('  largest step into silence: %d' % max(worst, last))
EOF
}

for build in "$@"; do
  build=$(cd "$build" && pwd)
  [ -x "$build/game/pellox" ] || { echo "no $build/game/pellox; build first" >&2; exit 1; }
  # The logo and the movie skipped (the movie once its sound plays), START at the title, the ball menu's
  # first choice (the stage select), and the quit there.
  play "$build" "skips, the ball menu's choice and the quit" 1.0 Return 1.5 Return 3.0 Return 4.0 Return 4.0 Escape
  # The quit while the movie plays.
  play "$build" "the quit in the movie" 1.0 Return 1.5 Escape
done
