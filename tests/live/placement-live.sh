#!/usr/bin/env bash
# The main window's place across restarts under a real window manager (openbox): on a private X
# server, the executable runs on a copy of the staged demo program directory again and again. On
# the first start (nothing saved) the whole window, the desktop's frame included, is on the screen,
# centred; a saved place that would put the title bar above the screen is moved just enough; each
# time after that its window must come back where and as it was left (moved, at the top-left
# corner, maximised), and the place written on close must stay the same from run to run.
#   placement-live.sh <program-dir> <qv-xtool>
set -euo pipefail
PROGRAM_DIR=$1
XTOOL=$2

source "$(dirname "${BASH_SOURCE[0]}")/live-session.sh"
need_tools Xvfb xdotool openbox

stage_program
ini="$work/program/Quarvelin.Ini"

start_display 1280 1024
export QV_HOST=live XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work" XDG_CONFIG_HOME="$work/config" HOME="$work"

start_window_manager

id=""
start() {
  start_program
}
# The client area's place and size as the X server has it, and whether the desktop maximised it.
geometry() {
  echo "$("$XTOOL" geometry "$id") max=$("$XTOOL" maximized "$id")"
}
stop() {
  "$XTOOL" close "$id"
  for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end after its window was closed"
  wait "$app" || fail "the program ended with status $?"
  app=""
}
stored() {
  sed -n '/^\[QuarvelinPelloric\]/,/^\[/p' "$ini" | grep -E '^(X|Y|CX|CY|Maximized)=' | tr -d '\r' | sort | tr '\n' ' '
}
# Three runs in a row that must find the window as the run before left it.
three_runs() {
  local what=$1 place=$2 saved=$3
  for run in 1 2 3; do
    start
    # The desktop places the window a moment after it shows (bounded: a busy machine places late).
    wait_for 30 '[ "$(geometry)" = "$place" ]' || true
    [ "$(geometry)" = "$place" ] || fail "$what, run $run: the window came back at $(geometry), not $place"
    stop
    [ "$(stored)" = "$saved" ] || fail "$what, run $run: stored $(stored), before $saved"
  done
}

# The first start: no place saved. The frame is whole on the 1280x1024 screen, centred.
sed -i '/^\[QuarvelinPelloric\]/,/^\[/{/^\(X\|Y\|CX\|CY\|Maximized\)=/d}' "$ini"
frame_of() { for _ in $(seq 300); do "$XTOOL" frame "$id" 2>/dev/null && return 0; sleep 0.1; done; return 1; }
inside() {
  local f=$1 x y w h
  IFS=', x' read -r x y w h <<<"$f"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ]
}
# The frame once the desktop has placed it (bounded: a busy machine places late).
settled_frame() {
  local f=""
  for _ in $(seq 300); do
    f=$(frame_of) || return 1
    inside "$f" && break
    sleep 0.1
  done
  echo "$f"
}
start
first=$(settled_frame) || fail "the desktop told no frame for the window"
inside "$first" || fail "first start: the frame $first is not whole on the screen"
IFS=', x' read -r fx fy fw fh <<<"$first"
dx=$((fx + fw / 2 - 640)); dy=$((fy + fh / 2 - 512))
[ "${dx#-}" -le 30 ] && [ "${dy#-}" -le 30 ] || fail "first start: the frame $first is not centred"
stop
# A saved place with the content at the screen's corner (the frame would be above the screen).
sed -i '/^\[QuarvelinPelloric\]/,/^\[/{s/^X=.*/X=0/;s/^Y=.*/Y=0/}' "$ini"
start
corner0=$(settled_frame) || fail "the desktop told no frame for the window"
inside "$corner0" || fail "saved at the corner: the frame $corner0 is not whole on the screen"
case "$corner0" in 0,0\ *) ;; *) fail "saved at the corner: moved more than needed, to $corner0";; esac
stop

# Moved by the user to a place of its own.
start
# moved_from PLACE: waits until the window has left the place and stands still.
moved_from() {
  local now
  wait_for 30 '[ "$(geometry)" != "$1" ]' || fail "the desktop did not move the window from $1"
  now=$(geometry)
  while wait_for 1 '[ "$(geometry)" != "$now" ]'; do now=$(geometry); done
}
placed=$(settled_frame) || fail "the desktop told no frame for the window"
was=$(geometry)
xdotool windowmove "$id" 101 120
moved_from "$was"
moved=$(geometry)
stop
saved=$(stored)
case "$saved" in *"Maximized=0"*) ;; *) fail "moved: stored $saved";; esac
three_runs "moved" "$moved" "$saved"

# Maximised by the desktop's button: the normal place is kept beside the state.
start
placed=$(settled_frame) || fail "the desktop told no frame for the window"
was=$(geometry)
set_maximized 1
moved_from "$was"
maximized=$(geometry)
case "$maximized" in *"max=1") ;; *) fail "the desktop did not maximise the window: $maximized";; esac
stop
saved_max=$(stored)
[ "$saved_max" = "${saved/Maximized=0/Maximized=1}" ] || fail "maximised: stored $saved_max, normal place was $saved"
three_runs "maximised" "$maximized" "$saved_max"
# Restored by the user: back to the normal place of the first runs.
start
set_maximized 0
wait_for 30 '[ "$(geometry)" = "$moved" ]' || true
[ "$(geometry)" = "$moved" ] || fail "restored from maximised to $(geometry), not $moved"
stop
[ "$(stored)" = "$saved" ] || fail "restored: stored $(stored), not $saved"

# At the top-left corner of the screen, frame included.
start
placed=$(settled_frame) || fail "the desktop told no frame for the window"
was=$(geometry)
xdotool windowmove "$id" 0 0
moved_from "$was"
corner=$(geometry)
stop
saved_corner=$(stored)
x=$(echo "$saved_corner" | sed -n 's/.*\bX=\(-\?[0-9]*\).*/\1/p')
y=$(echo "$saved_corner" | sed -n 's/.*\bY=\(-\?[0-9]*\).*/\1/p')
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] || fail "top-left: stored a place off the screen: $saved_corner"
three_runs "top-left" "$corner" "$saved_corner"
echo "ok: first start $first, corner $corner0; moved $moved, maximised $maximized, top-left $corner; each three times the same"
