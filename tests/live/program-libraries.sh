#!/usr/bin/env bash
# The program file needs no GTK or WebKit library, so a headless start loads neither; the live
# host comes as the module beside it, which needs both (CatalogueLiveWindow shows it loads).
#   program-libraries.sh <program-dir>
set -euo pipefail
DIR=$1
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$DIR/QuarvelinExe" ] || fail "no program file in $DIR"
[ -f "$DIR/qvlive.so" ] || fail "no live host module beside the program"
if ldd "$DIR/QuarvelinExe" | grep -Ei 'libgtk|libgdk-3|libwebkit|libjavascriptcore'; then
  fail "the program file needs GTK or WebKit"
fi
ldd "$DIR/qvlive.so" | grep -q 'libgtk-3' || fail "the module does not bring GTK"
ldd "$DIR/qvlive.so" | grep -q 'libwebkit2gtk' || fail "the module does not bring WebKit"
echo "ok"
