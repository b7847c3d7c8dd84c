#!/usr/bin/env bash
# Plays the game headless through every scene and writes BUILD/game/frames-sheet.png: one presented frame
# per moment a player meets (each scene, the pause menu on each item, a menu turn, the options with each
# card, the ending's lines, two-digit stage numbers, the turning options ring and pause highlight), with the
# full-size frames beside it in BUILD/game/frames/.
# Usage: scripts/frames_sheet.sh [BUILD_DIR]. Fails when a moment does not land in the scene it names.
set -euo pipefail

BUILD=${1:-build}
GAME=$(cd "$BUILD/game" && pwd)
HEADLESS=$GAME/pellox-headless
SHEET=$GAME/frames-sheet.png
FRAMES=$GAME/frames
REPLAYS=$(cd "$(dirname "$0")/../tests/fixtures/replays" && pwd)
[ -x "$HEADLESS" ] || { echo "frames_sheet: no $HEADLESS; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf "$FRAMES"
mkdir -p "$FRAMES"

# The runs write the progress file, so each plays in its own copy of the game folder.
copy_game() {
  mkdir -p "$1"
  cp -r "$GAME/img" "$GAME/wav" "$GAME/mid" "$GAME/mov" "$GAME/text" "$1/"
}

# Moments are lines 'FRAME SCENE LABEL' (SCENE: the scene code the frame must show).
# play NAME FRAMES MOMENTS KEYS [--set ...]: one run, a PNG per moment, each checked against its scene.
play() {
  local name=$1 frames=$2 moments=$3 keys=$4
  shift 4
  local dir=$work/$name pngs=()
  copy_game "$dir"
  [ -f "$work/$name.progress" ] && cp "$work/$name.progress" "$dir/text/menu/clearC.txt"
  while read -r frame scene label; do
    pngs+=(--png "$frame:$work/$name-$frame.png")
  done <"$moments"
  "$HEADLESS" --dir "$dir" --keys "$keys" --frames "$frames" --watch g_FrameNo "$@" "${pngs[@]}" >"$work/$name.watch"
  while read -r frame scene label; do
    local shown
    shown=$(awk -v f="$frame" '$1 == f { sub("g_FrameNo=", "", $2); print $2; exit }' "$work/$name.watch")
    if [ "$shown" != "$scene" ]; then
      echo "frames_sheet: $name frame $frame ('$label') shows scene ${shown:-none}, not $scene" >&2
      exit 1
    fi
    echo "$work/$name-$frame.png|$label" >>"$work/sheet.list"
  done <"$moments"
}

: >"$work/sheet.list"

# --- The logo and the movie, from the program's start ---------------------------------------------------
: >"$work/start.keys"
cat >"$work/start.moments" <<'EOF'
200 31 logo
800 41 logo movie
EOF
play start 801 "$work/start.moments" "$work/start.keys"

# --- From the title through the menu, options, how-to, stage select and a stage with its pause menu --------
# Two stages cleared, so stage select shows its cleared label.
printf ' 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0' >"$work/tour.progress"
cat >"$work/tour.keys" <<'EOF'
100 return down
101 return up
# menu from frame 185: turn up three times, down once, take the options
330 up down
331 up up
410 up down
411 up up
470 up down
471 up up
530 down down
531 down up
580 return down
581 return up
# options from frame 631: flip item 0, move to item 1, flip it on and off again, leave by the back item
740 left down
741 left up
790 down down
791 down up
840 right down
841 right up
890 right down
891 right up
920 down down
921 down up
970 return down
971 return up
# menu from frame 1055: the how-to, left with SPACE
1150 up down
1151 up up
1200 return down
1201 return up
1800 space down
1801 space up
# menu from frame 1886: stage select, one slide right, one row move up, stage 12
2000 return down
2001 return up
2160 right down
2161 right up
2210 up down
2211 up up
2300 return down
2301 return up
# stage 12 from frame 2385: skip the intro, pause, walk the items down and back up, resume
2440 space down
2441 space up
2500 return down
2501 return up
2670 down down
2671 down up
2730 down down
2731 down up
2790 down down
2791 down up
2850 up down
2851 up up
2880 up down
2881 up up
2910 up down
2911 up up
2940 down down
2941 down up
2980 return down
2981 return up
EOF
cat >"$work/tour.moments" <<'EOF'
110 1 title
300 51 menu: stage select
339 51 menu: rings turning
367 51 menu: caption back after a turn
400 51 menu: how to play
460 51 menu: options
520 51 menu: quit
595 51 menu: choice taken
730 81 options: skip cleared, off
745 81 options: card turning
780 81 options: skip cleared, on
830 81 options: reset record, off
880 81 options: reset record, on
960 81 options: back
990 81 options: leaving
1400 71 how to play
1700 71 how to play, later
2150 61 stage select: stage 1, cleared
2164 61 stage select: sliding
2200 61 stage select: stage 2
2222 61 stage select: rows turning
2260 61 stage select: stage 12
2430 11 stage: intro doors
2480 11 stage: stage sign
2530 11 pause: opening
2600 11 pause: captions fading in
2660 11 pause: resume
2680 11 pause: cursor moving
2720 11 pause: retry
2780 11 pause: stage select
2840 11 pause: menu
2960 11 pause: retry again
3000 11 pause: retry chosen
3060 11 stage: miss doors
3250 11 stage: intro again after the retry
3650 11 stage: play
EOF
play tour 3651 "$work/tour.moments" "$work/tour.keys" --set g_FrameNo=0

# --- The tutorial's messages: a few blocks, each in the middle of the time it shows --------------------
# From the title into the how-to, Return every 60 frames once it runs. The blocks are found by a line of
# theirs in the message source, so the moments follow the tutorial when its texts move.
MESSAGES=$(cd "$(dirname "$0")/../content/text/Chowto" && pwd)/howtomes.txt.utf8
{
  printf '100 return down\n101 return up\n300 up down\n301 up up\n360 return down\n361 return up\n'
  for f in $(seq 660 60 9000); do printf '%d return down\n%d return up\n' "$f" $((f + 1)); done
} >"$work/howto.keys"
# block_of TEXT: the block whose line begins with TEXT (lines are the words outside comments, 3 a block).
block_of() {
  LC_ALL=C awk -v text="$1" '{ sub(/#.*/, ""); for (i = 1; i <= NF; ++i) { if (index($i, text) == 1) { print int(n / 3); exit } n++ } }' \
    "$MESSAGES"
}
: >"$work/howtoprobe.moments"
play howtoprobe 7000 "$work/howtoprobe.moments" "$work/howto.keys" --set g_FrameNo=0 \
  --watch g_HowToMessageState,g_HowToMessageIndex
: >"$work/howto.moments"
for text in 'Welcome!' 'The　dots　pass' 'Gems　bounce' 'Cracked' 'In　stages,　Space' 'In　stages,　Enter'; do
  block=$(block_of "$text")
  [ -n "$block" ] || { echo "frames_sheet: no tutorial message begins with '$text'" >&2; exit 1; }
  # fields: frame, g_FrameNo, g_HowToMessageState, g_HowToMessageIndex
  awk -v index_="g_HowToMessageIndex=$((block * 3))" -v label="tutorial: message $block (${text//　/ })" '
    $2 == "g_FrameNo=71" && $3 == "g_HowToMessageState=1" && $4 == index_ { if (!first) first = $1; last = $1 }
    END { if (!first) exit 1; print int((first + last) / 2), 71, label }' "$work/howtoprobe.watch" >>"$work/howto.moments" ||
    { echo "frames_sheet: the tutorial never showed message $block" >&2; exit 1; }
done
last=$(sort -n "$work/howto.moments" | tail -n 1 | cut -d' ' -f1)
play howto $((last + 1)) "$work/howto.moments" "$work/howto.keys" --set g_FrameNo=0

# --- Stage 1 cleared by its replay: the clear doors ----------------------------------------------------
# Keys from the program's start through the title and the menu's stage select into stage 1.
keys_to_stage1() {
  printf '%s\n' '100 return down' '101 return up' '300 return down' '301 return up' '450 return down' '451 return up'
}
keys_to_stage1 >"$work/clear.keys"
# Stage 1 starts at frame 534. The replay holds SPACE, which skips every door: let go of it once the intro is skipped.
grep -v '^#' "$REPLAYS/stage1.keys" | awk 'NF == 3 { print $1 + 534, $2, $3 }' >>"$work/clear.keys"
echo "560 space up" >>"$work/clear.keys"
: >"$work/clearprobe.moments"
play clearprobe 1200 "$work/clearprobe.moments" "$work/clear.keys" --set g_FrameNo=0 --watch g_StageNo
# The stage number moves on when the clear doors have shown their sign.
awk '$3 == "g_StageNo=2" { print $1 - 200, 11, "stage: clear doors closing"; print $1 - 100, 11, "stage: clear sign"; exit }' \
  "$work/clearprobe.watch" >"$work/clear.moments"
[ -s "$work/clear.moments" ] || { echo "frames_sheet: the stage 1 replay did not clear it" >&2; exit 1; }
play clear 1200 "$work/clear.moments" "$work/clear.keys" --set g_FrameNo=0

# --- The last stage cleared and the ending --------------------------------------------------------------
printf ' 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 0' >"$work/ending.progress"
cat >"$work/ending.keys" <<'EOF'
100 return down
101 return up
300 return down
301 return up
450 down down
451 down up
500 left down
501 left up
560 return down
561 return up
EOF
# Stage 30 starts at frame 645; its replay clears it.
grep -v '^#' "$REPLAYS/stage30.keys" | awk 'NF == 3 { print $1 + 645, $2, $3 }' >>"$work/ending.keys"
cp "$work/ending.progress" "$work/probe.progress"
: >"$work/probe.moments"
play probe 9000 "$work/probe.moments" "$work/ending.keys" --set g_FrameNo=0 --watch g_FrameNo,g_StaffLine,g_StaffPhase
awk '
  # fields: frame, g_FrameNo (twice), g_StaffLine, g_StaffPhase
  $2 == "g_FrameNo=20" && !ending { ending = $1; print $1 - 40, 11, "stage: the last clear fades to the ending" }
  $2 == "g_FrameNo=21" && $5 == "g_StaffPhase=1" {
    line = $4; sub("g_StaffLine=", "", line)
    if (!(line in seen)) { seen[line] = 1; print $1 + 40, 21, "ending: line " line }
  }
  END { if (!ending) exit 1 }' "$work/probe.watch" >"$work/ending.moments" ||
  { echo "frames_sheet: the stage 30 replay did not reach the ending" >&2; exit 1; }
last=$(tail -n 1 "$work/ending.moments" | cut -d' ' -f1)
play ending $((last + 1)) "$work/ending.moments" "$work/ending.keys" --set g_FrameNo=0

# --- Stage select on two-digit stages: 21, 30 (cleared) and 10 (cleared), under the down chevrons ---------
printf ' 0 0 0 0 0 0 0 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1' >"$work/numbers.progress"
cat >"$work/numbers.keys" <<'EOF'
100 return down
101 return up
300 return down
301 return up
# stage select from frame 352: down a row to 21, left to 30, up a row to 10
470 down down
471 down up
560 left down
561 left up
640 up down
641 up up
EOF
cat >"$work/numbers.moments" <<'EOF'
530 61 stage select: stage 21
610 61 stage select: stage 30, cleared
700 61 stage select: stage 10, cleared
EOF
play numbers 701 "$work/numbers.moments" "$work/numbers.keys" --set g_FrameNo=0

# --- The options' cursor ring turning on the reset card's title and on the back item ---------------------
cat >"$work/ring.keys" <<'EOF'
100 return down
101 return up
# menu from frame 185: turn up twice to the options and take them
330 up down
331 up up
400 up down
401 up up
480 return down
481 return up
# options from frame 532: down to the reset card, flip it on, then down to the back item
650 down down
651 down up
700 right down
701 right up
860 down down
861 down up
EOF
cat >"$work/ring.moments" <<'EOF'
740 81 options: reset card selected, ring turning
780 81 options: reset card selected, ring turned 23 degrees on
830 81 options: reset card selected, ring turned 52 degrees on
910 81 options: back, ring turning
960 81 options: back, ring turned 29 degrees on
EOF
play ring 961 "$work/ring.moments" "$work/ring.keys" --set g_FrameNo=0

# --- The pause menu's highlight turning over the first caption -------------------------------------------
# Stage 1 from frame 534: skip the intro, pause and stay on resume.
{
  keys_to_stage1
  printf '%s\n' '590 space down' '591 space up' '650 return down' '651 return up'
} >"$work/spin.keys"
cat >"$work/spin.moments" <<'EOF'
820 11 pause: resume, highlight turning
870 11 pause: resume, highlight turned 22 degrees on
920 11 pause: resume, highlight turned 45 degrees on
EOF
play spin 921 "$work/spin.moments" "$work/spin.keys" --set g_FrameNo=0

# --- The sheet ------------------------------------------------------------------------------------------
font=$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null || true)
[ -f "$font" ] || font=$(fc-match -f '%{file}' 'VL Gothic:lang=ja')
args=()
n=0
while IFS='|' read -r png label; do
  n=$((n + 1))
  cp "$png" "$FRAMES/$(printf '%02d' "$n")-$(echo "$label" | tr -c 'a-zA-Z0-9\n' '-' | tr -s '-').png"
  args+=(-label "$n  $label" "$png")
done <"$work/sheet.list"
montage -font "$font" -pointsize 15 -fill white -background '#202028' "${args[@]}" \
  -tile 5x -geometry 480x360+6+6 "$SHEET"
echo "frames_sheet: $n frames in $SHEET"
