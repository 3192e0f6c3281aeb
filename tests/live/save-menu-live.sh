#!/usr/bin/env bash
# The picture page's menu "SaveAs" used live, in tree mode under a real window manager: the menu
# is off the screen before the desktop's save dialog shows (never both at once), the screen where
# it was no longer shows it while the dialog is open, and the name given in the dialog is written
# as a JPEG.
#   save-menu-live.sh <program-dir> <qv-xtool> [screenshot-folder]
set -euo pipefail
PROGRAM_DIR=$1
XTOOL=$2
SHOTS=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/live-session.sh"
need_tools Xvfb xdotool openbox xwininfo
FAIL_SHOT=save-menu

stage_program
sed -i 's/^LeftTree=.*/LeftTree=1/' "$work/program/Quarvelin.Ini"

start_display 1280 1024
export QV_HOST=live XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work" XDG_CONFIG_HOME="$work/config" HOME="$work"
export QV_OPENER=/bin/false QV_PROBE_URL="http://127.0.0.1:1/"
# The desktop's own chooser, not a portal's: there is no session bus here.
export GTK_USE_PORTAL=0

start_window_manager

start_program
set_maximized 1

# The program's windows on the screen that are more than a speck (GTK keeps 1x1 helpers).
visible() {
  local w g size
  for w in $(xdotool search --onlyvisible --pid "$app" --class '' 2>/dev/null || true); do
    g=$("$XTOOL" geometry "$w" 2>/dev/null) || continue
    size=${g#* }
    if [ "${size%x*}" -gt 8 ] && [ "${size#*x}" -gt 8 ]; then echo "$w"; fi
  done | sort -u
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# Tree rows are 17 pixels apart from the first at y = 14; the technical documents' folder is the
# second root, its outline drawing (a picture page) the fourth child.
row() { echo $((14 + 17 * $1)); }
settle "$work/start.png"
xdotool mousemove --window "$id" 12 "$(row 1)" click 1
# The folder's children drawn below it (the picture's row shows its name) before it is clicked.
IFS=', x' read -r cx cy _ _ <<<"$("$XTOOL" geometry "$id")"
picture_row() { "$XTOOL" shot "$work/rows.png"; "$XTOOL" changed "$work/start.png" "$work/rows.png" "$cx" $((cy + $(row 5) - 8)) 180 16; }
wait_for 30 '[ "$(picture_row)" -gt 20 ]' || fail "the folder did not open"
xdotool mousemove --window "$id" 90 "$(row 5)" click 1
settle "$work/page.png"
[ -n "$SHOTS" ] && cp "$work/page.png" "$SHOTS/save-menu-page.png"

# A click on the picture opens its menu at the pointer.
visible >"$work/before"
xdotool mousemove --window "$id" 700 400 click 1
menu=""
for _ in $(seq 100); do
  menu=$(visible | comm -13 "$work/before" - | head -1) || true
  [ -n "$menu" ] && break
  sleep 0.1
done
[ -n "$menu" ] || fail "the picture's menu did not open"
settle "$work/menu.png"
[ -n "$SHOTS" ] && cp "$work/menu.png" "$SHOTS/save-menu-open.png"
read -r mx my mw mh <<<"$("$XTOOL" geometry "$menu" | sed 's/,/ /; s/x/ /')"

# "SaveAs": from the moment the chooser is on the screen the menu is not.
xdotool mousemove $((mx + mw / 2)) $((my + mh / 2)) click 1
chooser=""
for _ in $(seq 600); do
  chooser=$(xdotool search --all --onlyvisible --pid "$app" --name '^另存为$' 2>/dev/null | head -1) || true
  if [ -n "$chooser" ]; then
    viewable "$menu" && fail "the menu was still on the screen when the save dialog showed"
    break
  fi
  sleep 0.05
done
[ -n "$chooser" ] || fail "no save dialog appeared"
settle "$work/dialog.png"
[ -n "$SHOTS" ] && cp "$work/dialog.png" "$SHOTS/save-menu-dialog.png"
viewable "$menu" && fail "the menu stayed on the screen over the save dialog"
changed=$("$XTOOL" changed "$work/menu.png" "$work/dialog.png" "$mx" "$my" "$mw" "$mh")
[ "$changed" -gt $((mw * mh / 2)) ] || fail "the menu's picture stayed where it was ($changed of $((mw * mh)) pixels changed)"

# A name typed into the dialog is written, as a JPEG, into the folder it opened in.
xdotool windowactivate --sync "$chooser" >/dev/null 2>&1 || true
xdotool type --delay 20 outline
# The name field completes what is typed; Return saves once it has had its turn (the dialog shows
# the name and has settled).
settle "$work/typed.png"
xdotool key Return
for _ in $(seq 300); do [ -s "$work/program/outline.jpg" ] && break; sleep 0.1; done
[ -s "$work/program/outline.jpg" ] || fail "the picture was not saved as outline.jpg"
[ "$(head -c 2 "$work/program/outline.jpg" | od -An -tx1 | tr -d ' ')" = ffd8 ] || fail "outline.jpg is no JPEG"
for _ in $(seq 100); do viewable "$chooser" || break; sleep 0.1; done
viewable "$chooser" && fail "the save dialog stayed open"

"$XTOOL" close "$id"
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after its window was closed"
wait "$app" || fail "the program ended with status $?"
app=""
echo "ok: the menu ($mw x $mh at $mx,$my) gone before the save dialog showed; the picture saved as a JPEG"
