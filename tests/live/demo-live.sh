#!/usr/bin/env bash
# The demo walked by a user in tree mode under a real window manager (openbox), with a desktop
# opener that takes seconds to fail (as the real one does offline): a shell link is answered,
# however late, with a message box naming it while the window goes on answering clicks; a QR
# node shows its code without any error box; the process ends once its window is closed, also
# when an opener fails as it ends.
#   demo-live.sh <program-dir> <qv-xtool> [screenshot-folder]
set -euo pipefail
PROGRAM_DIR=$1
XTOOL=$2
SHOTS=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/live-session.sh"
need_tools Xvfb xdotool openbox
FAIL_SHOT=demo

stage_program
sed -i 's/^LeftTree=.*/LeftTree=1/' "$work/program/Quarvelin.Ini"
# The desktop's opener, offline: it gives up after a while, the test decides when.
cat >"$work/opener" <<SCRIPT
#!/bin/sh
echo "\$1" >>"$work/opened"
read line <"$work/gate"
echo "xdg-open: no method available for opening '\$1'" >&2
exit 4
SCRIPT
chmod +x "$work/opener"
mkfifo "$work/gate"

start_display 1280 1024
export QV_HOST=live XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work" XDG_CONFIG_HOME="$work/config" HOME="$work"
export QV_OPENER="$work/opener" QV_PROBE_URL="http://127.0.0.1:1/"

start_window_manager

start_program
read -r X Y <<<"$("$XTOOL" geometry "$id" | sed 's/,/ /; s/ [0-9]*x[0-9]*$//')"

# The program's windows on the screen (the main window, a message box), by the process id the
# desktop knows them by.
windows() { xdotool search --onlyvisible --pid "$app" --name '.' 2>/dev/null | sort -u | wc -l; }
shot() { [ -n "$SHOTS" ] && cp "$1" "$SHOTS/$2" || true; }
# Tree rows are 17 pixels apart from the first at y = 14 (content coordinates); the boxes that
# open a folder are at x = 12.
row() { echo $((14 + 17 * $1)); }
click() { xdotool mousemove --window "$id" "$1" "$2" click 1; }
# settle_after BEFORE FILE: waits (bounded, generously: a busy machine paints late) until the
# screen differs from BEFORE, then for the picture to settle.
settle_after() {
  for _ in $(seq 300); do
    "$XTOOL" shot "$work/now.png"
    [ "$("$XTOOL" changed "$1" "$work/now.png" 0 0 1280 1024)" -gt 200 ] && break
    sleep 0.2
  done
  settle "$2"
}

settle "$work/start.png"
shot "$work/start.png" demo-start.png

# The product folder opens; its last children are QR nodes: its code, and no error box.
click 12 "$(row 0)"
settle_after "$work/start.png" "$work/products.png"
click 90 "$(row 7)"
settle_after "$work/products.png" "$work/qr.png"
shot "$work/qr.png" demo-qr.png
[ "$(windows)" = 1 ] || fail "a QR node raised a box"
[ "$("$XTOOL" changed "$work/products.png" "$work/qr.png" $((X + 200)) $((Y + 40)) 300 300)" -gt 2000 ] ||
  fail "the QR node showed nothing"

# The tools' folder opens; its first child is a shell link to the maker's web site.
click 15 "$(row 10)"
settle_after "$work/qr.png" "$work/tools.png"
click 90 "$(row 11)"
for _ in $(seq 600); do [ -s "$work/opened" ] && break; sleep 0.1; done
[ -s "$work/opened" ] || fail "the link was not handed to the desktop's opener"
# While the opener thinks, the window answers: another node opens.
settle "$work/waiting.png"
click 90 "$(row 8)"
settle_after "$work/waiting.png" "$work/documents.png"
[ "$("$XTOOL" changed "$work/waiting.png" "$work/documents.png" $((X + 200)) $((Y + 40)) 300 300)" -gt 2000 ] ||
  fail "the window did not answer while the opener ran"
[ "$(windows)" = 1 ] || fail "a box came before the opener failed"
# The opener fails: the user is told, naming the link.
echo go >"$work/gate"
for _ in $(seq 600); do [ "$(windows)" -ge 2 ] && break; sleep 0.1; done
[ "$(windows)" -ge 2 ] || fail "the opener's failure was not told"
settle "$work/told.png"
shot "$work/told.png" demo-opener-failed.png
box=$(xdotool search --onlyvisible --pid "$app" --name '.' | grep -v "^$id\$" | head -1)
boxframe=$("$XTOOL" frame "$box")
IFS=', x' read -r bx by bw bh <<<"$boxframe"
[ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le 1280 ] && [ $((by + bh)) -le 1024 ] ||
  fail "the box $boxframe is not whole on the screen"
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
for _ in $(seq 600); do [ "$(windows)" = 1 ] && break; sleep 0.1; done
[ "$(windows)" = 1 ] || fail "the box did not go on Enter"

# The link once more, and the window closed while the opener still thinks: it fails as the
# program ends, which ends all the same.
click 90 "$(row 11)"
for _ in $(seq 600); do [ "$(wc -l <"$work/opened")" -ge 2 ] && break; sleep 0.1; done
[ "$(wc -l <"$work/opened")" -ge 2 ] || fail "the link was not handed to the desktop's opener again"

# Closed by the desktop: the process ends.
"$XTOOL" close "$id"
start=$(date +%s%N)
echo go >"$work/gate" &
for _ in $(seq 1200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after its window was closed"
ended=$((($(date +%s%N) - start) / 1000000))
wait "$app" || fail "the program ended with status $?"
app=""
echo "ok: QR shown without a box, the opener's late failure told in a box ($boxframe), ended ${ended} ms after the close"
