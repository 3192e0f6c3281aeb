#!/usr/bin/env bash
# Headless start to exit of the staged program in tab mode and in tree mode, on the demo catalogue
# and on copies of it with about 100k and 1M more folders, with the bare read of the same Folder
# table by the sqlite3 shell beside them. Each round starts tab mode, tree mode and the bare read
# once, forwards and backwards in turn (start-timer.c: fork to exit on the monotonic clock, no
# shell in between); prints the medians of wall time, CPU time and peak memory, and the median
# over the rounds of each one's time over tab mode's.
#
#   benchmarks/startup-timings.sh [build dir] [work dir]     (RUNS=20 SIZES="0 100000 1000000")
#
# The work dir receives two program directories per size (tab mode and tree mode, made once by
# demogen); the runs get a runtime folder of their own, so that a program a test started
# elsewhere, holding the single-instance lock, cannot end them at once.
set -euo pipefail
BUILD=$(realpath "${1:-build}")
WORK=$(realpath -m "${2:-$BUILD/startup-timings}")
RUNS=${RUNS:-20}
SIZES=${SIZES:-"0 100000 1000000"}
HERE=$(dirname "${BASH_SOURCE[0]}")
mkdir -p "$WORK"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
cc -O2 "$HERE/start-timer.c" -o "$runtime/start-timer"
QUERY='select ID,ParentId,SmallImage,Type,Link,Url,FolderName,NameOrder from Folder order by ParentId,NameOrder'

for size in $SIZES; do
    for mode in tab tree; do
        dir="$WORK/program-$size-$mode"
        if [ ! -x "$dir/QuarvelinExe" ] || [ "$BUILD/program/QuarvelinExe" -nt "$dir/QuarvelinExe" ]; then
            rm -rf "$dir"
            mkdir -p "$dir"
            cp "$BUILD/program/QuarvelinExe" "$BUILD/program/qvlive.so" "$dir/"
            if [ "$size" -gt 0 ]; then
                "$BUILD/tools/demogen/demogen" --folders "$size" "$dir" >/dev/null
            else
                "$BUILD/tools/demogen/demogen" "$dir" >/dev/null
            fi
            sed -i "s/^LeftTree=.*/LeftTree=$([ "$mode" = tree ] && echo 1 || echo 0)/" "$dir/Quarvelin.Ini"
        fi
    done
    tab="$WORK/program-$size-tab"
    folders=$(sqlite3 "$tab/Data/cn/Catalog.mdb" 'select count(*) from Folder')
    echo "$folders folders, $RUNS rounds:"
    "$runtime/start-timer" "$RUNS" \
        -n "tab mode" -C "$tab" -e XDG_RUNTIME_DIR="$runtime" -e QV_HOST=headless ./QuarvelinExe -- \
        -n "tree mode" -C "$WORK/program-$size-tree" -e XDG_RUNTIME_DIR="$runtime" -e QV_HOST=headless ./QuarvelinExe -- \
        -n "bare sqlite3 read" -C "$tab" sqlite3 Data/cn/Catalog.mdb "$QUERY"
done
