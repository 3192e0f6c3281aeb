#!/usr/bin/env bash
# Headless start to exit of one or more staged program directories (say, before and after a
# change) against the anchor of a start (start-anchor.c: a small program that does the same job,
# opening the catalogue, reading Folder and drawing one window with Chinese text through pango)
# and the bare read of the Folder table by the sqlite3 shell. Each round starts every one of them
# once, forwards and backwards in turn (start-timer.c: fork to exit on the monotonic clock, no
# shell in between); prints the medians and the median over the rounds of each one's time over
# the anchor's.
#
#   benchmarks/headless-start-timings.sh <program dir> [<program dir>...]    (RUNS=40)
#
# Each program directory gets environment entries of its own with ENV_<n>="NAME=VALUE ..." (n from
# 1; entries apart by blanks), say to start it with libraries loaded at exec:
# ENV_2="LD_PRELOAD=libcurl.so.4:libxml2.so.2".
# The runs get a runtime folder of their own: a program started elsewhere on the machine (by a
# test) holds the single-instance lock of the shared one, and a start that finds it taken ends at
# once, which would pass for a fast start.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 <program dir>..." >&2; exit 2; }
RUNS=${RUNS:-40}
HERE=$(dirname "${BASH_SOURCE[0]}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
cc -O2 "$HERE/start-timer.c" -o "$work/start-timer"
# shellcheck disable=SC2046
cc -O2 "$HERE/start-anchor.c" -o "$work/start-anchor" $(pkg-config --cflags --libs pangocairo sqlite3)
first=$(realpath "$1")
(cd "$first" && "$work/start-anchor") || { echo "the anchor failed in $first" >&2; exit 1; }

args=(-n "anchor (start-anchor.c)" -C "$first" "$work/start-anchor" --
      -n "bare sqlite3 read" -C "$first" sqlite3 Data/cn/Catalog.mdb
      'select ID,ParentId,SmallImage,Type,Link,Url,FolderName,NameOrder from Folder order by ParentId,NameOrder')
n=0
for d in "$@"; do
    n=$((n + 1))
    extra=()
    var="ENV_$n"
    for e in ${!var:-}; do extra+=(-e "$e"); done
    args+=(-- -n "$d ${!var:-}" -C "$(realpath "$d")" -e XDG_RUNTIME_DIR="$work/runtime" -e QV_HOST=headless "${extra[@]}" ./QuarvelinExe)
done
"$work/start-timer" "$RUNS" "${args[@]}"
