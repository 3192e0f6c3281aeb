#!/usr/bin/env bash
# The real program in a real window: on a private X server, the executable starts on a copy of the
# staged demo program directory; its window is found by its title, a node of the catalogue tree is
# clicked with xdotool and the screen must show the program's answer; the window is then resized
# and closed the way a desktop does it, and the settings written on close must record the new size.
# The window must carry the program's icon.
#   catalogue-live.sh <program-dir> <qv-xtool> [screenshot.png]
set -euo pipefail
PROGRAM_DIR=$1
XTOOL=$2
SHOT=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/live-session.sh"
need_tools Xvfb xdotool

stage_program

start_display 1280 800
export QV_HOST=live XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work"

start_program
eval "$(xdotool getwindowgeometry --shell "$id")"   # X Y WIDTH HEIGHT of the client area

# The window carries the program's icon, which the desktop shows in its title bar and task list.
icon=$(xprop -id "$id" _NET_WM_ICON 2>/dev/null | head -2 | tr -d '\n' || true)
case "$icon" in
  *"32 x 32"*) ;;
  *) fail "the window has no icon of the program (_NET_WM_ICON: ${icon:0:80})" ;;
esac

settle "$work/before.png"

# The tree's fourth row (a top-level node of the demo catalogue), on its text.
row_y=60
xdotool mousemove --window "$id" 70 "$row_y" click 1
settle "$work/after.png"
band=$("$XTOOL" changed "$work/before.png" "$work/after.png" "$X" $((Y + row_y - 8)) 180 16)
[ "$band" -gt 50 ] || fail "the clicked node did not change on screen ($band pixels)"
if [ -n "$SHOT" ]; then "$XTOOL" shot "$SHOT" "$X" "$Y" "$WIDTH" "$HEIGHT"; fi

# Resized by the desktop, then closed by it: the program writes its place on close.
xdotool windowsize "$id" 820 560
wait_for 30 '[ "$("$XTOOL" geometry "$id" | cut -d" " -f2)" = 820x560 ]' || fail "the window was not resized to 820x560"
"$XTOOL" close "$id"
for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then fail "the program did not end after its window was closed"; fi
wait "$app" || fail "the program ended with status $?"
app=""
ini="$work/program/Quarvelin.Ini"
cx=$(sed -n '/^\[QuarvelinPelloric\]/,/^\[/{s/^CX=\([0-9]*\).*/\1/p}' "$ini" | head -1)
[ -n "$cx" ] || fail "no window size written to Quarvelin.Ini"
[ "$cx" -ge 820 ] && [ "$cx" -le 840 ] || fail "the size written on close ($cx) is not the window's new width"
echo "ok: window $id clicked ($band pixels changed), closed with width $cx written"
