#!/usr/bin/env bash
# The content area's scroll bar on a small screen (640x480) under a real window manager: the
# window is maximised at the first start, the list configurator of QVB1-63 is wider than the
# content area and gets a horizontal bar; each click on the bar's right arrow moves the page and
# the screen still shows the bar, its arrows where they were and its box moved, also once the
# pointer has left it.
#   scroll-bar-live.sh <program-dir> <qv-xtool> [screenshot-folder]
set -euo pipefail
PROGRAM_DIR=$1
XTOOL=$2
SHOTS=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/live-session.sh"
need_tools Xvfb xdotool openbox
FAIL_SHOT=scroll-bar

stage_program
sed -i 's/^LeftTree=.*/LeftTree=0/' "$work/program/Quarvelin.Ini"

start_display 640 480
export QV_HOST=live XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work" XDG_CONFIG_HOME="$work/config" HOME="$work"
export QV_OPENER=/bin/false QV_PROBE_URL="http://127.0.0.1:1/"

start_window_manager

start_program
for _ in $(seq 300); do [ "$("$XTOOL" maximized "$id")" = 1 ] && break; sleep 0.1; done
[ "$("$XTOOL" maximized "$id")" = 1 ] || fail "the window was not maximised on the small screen"
# The content's place and size once the desktop has it maximised.
for _ in $(seq 300); do
  read -r X Y W H <<<"$("$XTOOL" geometry "$id" | sed 's/[,x]/ /g')"
  [ "$W" = 640 ] && break
  sleep 0.1
done
[ "$W" = 640 ] || fail "the maximised window is $W pixels wide"

# The bar: the 17 rows at the bottom of the content area (the ticker's 20 rows below it),
# its right arrow in the last 17 columns.
bar_y=$((Y + H - 20 - 17))
arrow_x=$((X + W - 17))
# The ticker moves all the time: pictures are compared above it.
top=$Y
high=$((bar_y + 17 - top))
shot() { "$XTOOL" shot "$1"; }
differs() { "$XTOOL" changed "$1" "$2" "${3:-0}" "${4:-$top}" "${5:-640}" "${6:-$high}"; }
# settle_content FILE: waits until two pictures a moment apart agree, and keeps the last.
settle_content() {
  shot "$work/prev.png"
  for _ in $(seq 100); do
    sleep 0.2
    shot "$work/now.png"
    [ "$(differs "$work/prev.png" "$work/now.png")" = 0 ] && break
    cp "$work/now.png" "$work/prev.png"
  done
  cp "$work/now.png" "$1"
}
# settle_after BEFORE FILE: waits (bounded, generously: a busy machine paints late) until the
# content differs from BEFORE, then until two pictures a moment apart agree.
settle_after() {
  for _ in $(seq 300); do
    shot "$work/now.png"
    [ "$(differs "$1" "$work/now.png")" -gt 0 ] && break
    sleep 0.1
  done
  settle_content "$2"
}
keep() { [ -n "$SHOTS" ] && cp "$1" "$SHOTS/$2" || true; }

# The product selection's first thumbnail (小型断路器), then the first product in it (QVB1-63):
# the thumbnails' pictures are at the same place in both.
settle_content "$work/start.png"
xdotool mousemove --window "$id" 258 86 click 1
settle_after "$work/start.png" "$work/folder.png"
xdotool mousemove --window "$id" 258 86 click 1
settle_after "$work/folder.png" "$work/page.png"
keep "$work/page.png" scroll-bar-page.png

# The page is wider than the area: the bar's right arrow, a face with its dark shadow, is there.
pixel() { "$XTOOL" pixel "$1" "$2"; }
[ "$(pixel $((arrow_x + 16)) $((bar_y + 16)))" = 404040 ] && [ "$(pixel $((arrow_x + 2)) $((bar_y + 8)))" = D4D0C8 ] ||
  fail "no scroll bar at the bottom of the content area"

before="$work/page.png"
for step in 1 2 3; do
  xdotool mousemove "$((arrow_x + 8))" "$((bar_y + 8))" click 1
  settle_after "$before" "$work/step$step.png"
  keep "$work/step$step.png" "scroll-bar-step$step.png"
  # The page moved: the picture above the bar changed.
  [ "$(differs "$before" "$work/step$step.png" 0 "$top" 640 $((bar_y - top)))" -gt 500 ] ||
    fail "step $step: the page did not move"
  # The bar is still there: its right arrow as it was, and its box moved along the track.
  [ "$(differs "$work/page.png" "$work/step$step.png" "$arrow_x" "$bar_y" 17 17)" = 0 ] ||
    fail "step $step: the bar's right arrow is no longer shown"
  [ "$(differs "$before" "$work/step$step.png" 0 "$bar_y" "$arrow_x" 17)" -gt 0 ] ||
    fail "step $step: the bar's box did not move"
  before="$work/step$step.png"
done

# Once the pointer is away from the bar the screen still shows it as it was after the last step.
xdotool mousemove "$((X + 300))" "$((Y + 40))"
settle_content "$work/away.png"
[ "$(differs "$before" "$work/away.png" 0 "$bar_y" 640 17)" = 0 ] ||
  fail "the bar changed once the pointer left it"
echo "ok: the bar stayed on the screen over three steps of the page"
