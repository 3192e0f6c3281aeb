#!/usr/bin/env bash
# Time from the start of the staged program on a private X server (Xvfb) until its main window is
# on the screen (xdotool finds it visible by its title; the first paint follows within the same
# turn of the message loop). Median of RUNS runs.
#
#   benchmarks/live-window-timing.sh [program dir]      (RUNS=5; needs Xvfb and xdotool)
set -euo pipefail
DIR=$(realpath "${1:-build/program}")
RUNS=${RUNS:-5}
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs Xvfb and xdotool" >&2; exit 2; }
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")" QV_HOST=live XDG_RUNTIME_DIR="$work/runtime"
times=()
for _ in $(seq "$RUNS"); do
  cp -a "$DIR" "$work/program"
  start=$(date +%s.%N)
  "$work/program/QuarvelinExe" >/dev/null 2>&1 &
  app=$!
  # polled every 10 ms (xdotool's own --sync waits half a second between looks)
  for _ in $(seq 6000); do
    xdotool search --onlyvisible --name '^QuarvelinPelloric$' >/dev/null 2>&1 && break
    sleep 0.01
  done
  end=$(date +%s.%N)
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null || true
  rm -rf "$work/program"
  times+=("$(echo "$end - $start" | bc -l)")
done
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "live window on screen after %.2f s (median of %d)\n", a[int((NR+1)/2)], NR}'
