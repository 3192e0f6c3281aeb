# Sourced by the live scripts: a private X server (Xvfb), a window manager (openbox) where the
# script asks for one, and on exit the end of both and of the program under test ($app) and the
# removal of the work directory ($work). The script sets XTOOL (and SHOTS, FAIL_SHOT for fail()).

# Skips the test (exit 77) unless each of the given tools is installed.
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps installs it)"; exit 77; }
  done
}

work=$(mktemp -d)
xvfb=""
wm=""
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A failed check says why, shows the program's log, and keeps a picture of the screen as
# "$SHOTS/$FAIL_SHOT-failed.png" when the script was given a screenshot folder.
fail() {
  echo "FAIL: $*"
  [ -f "$work/app.log" ] && cat "$work/app.log"
  [ -n "${SHOTS:-}" ] && [ -n "${DISPLAY:-}" ] && "$XTOOL" shot "$SHOTS/${FAIL_SHOT:-live}-failed.png" || true
  exit 1
}

# wait_for SECONDS CONDITION: polls the condition (a shell test, evaluated afresh each time) until
# it holds; false once that many seconds have passed. The deadline is the clock's, not a count
# of polls: on a busy machine each poll can take far longer than its pause.
wait_for() {
  local deadline=$((SECONDS + $1))
  until eval "$2"; do
    [ "$SECONDS" -ge "$deadline" ] && return 1
    sleep 0.1
  done
}

# start_display WIDTH HEIGHT: the server picks a free display and writes its number once it
# accepts clients; DISPLAY names it.
screen_width=""
screen_height=""
start_display() {
  screen_width=$1
  screen_height=$2
  Xvfb -displayfd 3 -screen 0 "${screen_width}x${screen_height}x24" -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -1 "$work/display")"
}

start_window_manager() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  "$XTOOL" wm || fail "openbox did not start"
}

# settle FILE: waits for the picture to settle (two shots a moment apart that agree) and keeps it.
settle() {
  local prev="$work/settle-a.png" next="$work/settle-b.png"
  "$XTOOL" shot "$prev"
  for _ in $(seq 50); do
    sleep 0.2
    "$XTOOL" shot "$next"
    [ "$("$XTOOL" changed "$prev" "$next" 0 0 "$screen_width" "$screen_height")" = 0 ] && { cp "$next" "$1"; return 0; }
    cp "$next" "$prev"
  done
  cp "$next" "$1"
}

# stage_program: a copy of the program directory under test ($PROGRAM_DIR) in $work/program, with a
# private runtime folder and a folder for the desktop's configuration beside it.
stage_program() {
  mkdir -p "$work/program" "$work/runtime" "$work/config"
  cp -a "$PROGRAM_DIR"/. "$work/program/"
  chmod 700 "$work/runtime"
}

# start_program: starts the staged program ($app) and sets id to its main window once it shows.
start_program() {
  "$work/program/QuarvelinExe" >"$work/app.log" 2>&1 &
  app=$!
  id=$(timeout 60 xdotool search --sync --onlyvisible --name '^QuarvelinPelloric$' 2>/dev/null | head -1) || true
  [ -n "$id" ] || fail "no window titled QuarvelinPelloric appeared"
}

# set_maximized 1|0: asks the desktop to maximise or restore the main window and waits (up to
# 30 seconds) until it has.
set_maximized() {
  "$XTOOL" maximize "$id" "$1"
  for _ in $(seq 300); do [ "$("$XTOOL" maximized "$id")" = "$1" ] && break; sleep 0.1; done
}
