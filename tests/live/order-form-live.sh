#!/usr/bin/env bash
# The demo's contactor order form filled live, in tree mode under a real window manager, from its
# legacy template (converted by LibreOffice): the wait cursor shows on the screen while the
# template is converted, the arrow comes back with the form, and the second fill takes the
# converted template from the user's cache without converting it again.
#   order-form-live.sh <program-dir> <qv-xtool> [screenshot-folder]
set -euo pipefail
PROGRAM_DIR=$1
XTOOL=$2
SHOTS=${3:-}

source "$(dirname "${BASH_SOURCE[0]}")/live-session.sh"
need_tools Xvfb xdotool openbox soffice
FAIL_SHOT=order-form

stage_program
mkdir -p "$work/documents"
sed -i 's/^LeftTree=.*/LeftTree=1/' "$work/program/Quarvelin.Ini"
# LibreOffice as the program finds it, held at a gate until the test has seen the screen.
cat >"$work/soffice" <<SCRIPT
#!/bin/sh
echo run >>"$work/conversions"
read line <"$work/gate"
exec "$(command -v soffice)" "\$@"
SCRIPT
# The desktop opens the form.
cat >"$work/opener" <<SCRIPT
#!/bin/sh
echo "\$1" >>"$work/opened"
SCRIPT
chmod +x "$work/soffice" "$work/opener"
mkfifo "$work/gate"

start_display 1280 1024
export QV_HOST=live XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work" XDG_CONFIG_HOME="$work/config" HOME="$work"
export QV_OPENER="$work/opener" QV_SOFFICE="$work/soffice" QV_DOCUMENTS_DIR="$work/documents" QV_PROBE_URL="http://127.0.0.1:1/"
unset XDG_CACHE_HOME

start_window_manager

start_program
# Maximised, the contactor's page shows its buttons whole.
set_maximized 1

lines() { [ -f "$1" ] && wc -l <"$1" || echo 0; }
# Tree rows are 17 pixels apart from the first at y = 14; the product folder is open at start.
row() { echo $((14 + 17 * $1)); }
settle "$work/start.png"
xdotool mousemove --window "$id" 12 "$(row 0)" click 1
xdotool mousemove --window "$id" 90 "$(row 3)" click 1
settle "$work/page.png"
# The page's 订货单 button; the pointer rests on it, showing the arrow (the cursor the page has
# shown since it settled).
xdotool mousemove --sync --window "$id" 606 67
arrow=$("$XTOOL" cursor)
xdotool click 1
wait_for 60 '[ "$(lines "$work/conversions")" -ge 1 ]' || fail "the template was not handed to LibreOffice"
# While the conversion runs the window shows the wait cursor (it answers no input meanwhile).
wait_for 30 '[ "$("$XTOOL" cursor)" != "$arrow" ]' || true
waiting=$("$XTOOL" cursor)
[ "$waiting" != "$arrow" ] || fail "the cursor stayed the arrow ($arrow) while the template was converted"
[ -n "$SHOTS" ] && "$XTOOL" shot "$SHOTS/order-form-wait.png"
echo go >"$work/gate"
wait_for 120 '[ "$(lines "$work/opened")" -ge 1 ]' || fail "no form was handed to the desktop after the conversion"
form=$(head -1 "$work/opened")
[ "$(dirname "$form")" = "$work/documents" ] && [ "${form##*.}" = xlsx ] || fail "the form $form is not a workbook in the documents folder"
wait_for 10 '[ "$("$XTOOL" cursor)" = "$arrow" ]' || fail "the wait cursor stayed after the form was filled: $("$XTOOL" cursor)"

# The second fill converts nothing: the template is taken from the cache.
ls "$work/.cache/quarvelin/converted/"*.xlsx >/dev/null 2>&1 || fail "no converted template in the user's cache"
# The forms are named by the second: the second fill starts in the next one.
second=$(date +%s)
wait_for 5 '[ "$(date +%s)" != "$second" ]'
xdotool click 1
wait_for 60 '[ "$(lines "$work/opened")" -ge 2 ]' || fail "the second fill handed no form to the desktop"
[ "$(lines "$work/conversions")" = 1 ] || fail "the template was converted again on the second fill"
[ "$(sed -n 2p "$work/opened")" != "$form" ] || fail "the second fill wrote over the first form"
[ "$("$XTOOL" cursor)" = "$arrow" ] || fail "the wait cursor stayed after the second fill"

"$XTOOL" close "$id"
for _ in $(seq 200); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the program did not end after its window was closed"
wait "$app" || fail "the program ended with status $?"
app=""
echo "ok: the wait cursor ($waiting) while the template was converted, the arrow back with the form; the second fill from the cache"
