#!/usr/bin/env bash
# Whole-process timings of the staged program, headless (start to exit): tab mode and tree mode on
# the demo catalogue and on copies of it with about 100k and 1M more folders, plus a bare read of
# the same Folder table by the sqlite3 shell. Prints the median wall time, CPU time (user + system;
# steadier than wall time on a shared machine) and peak memory of each (GNU time), over RUNS runs.
#
#   benchmarks/startup-timings.sh [build dir] [work dir]     (RUNS=5 SIZES="0 100000 1000000")
#
# With PAIRS=N, N more runs of each mode follow, tab and tree mode alternating one by one (so that
# a change of the machine's load falls on both alike), timed with the shell's clock: the medians and
# the median of each pair's tree / tab ratio. Those runs get a runtime folder of their own, so that a
# program a test started elsewhere, holding the single-instance lock, cannot end them at once.
#
# The work dir receives one program directory per size (copies of build/program, made once).
set -euo pipefail
BUILD=$(realpath "${1:-build}")
WORK=$(realpath -m "${2:-$BUILD/startup-timings}")
RUNS=${RUNS:-5}
SIZES=${SIZES:-"0 100000 1000000"}
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"
mkdir -p "$WORK"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
headless() { env XDG_RUNTIME_DIR="$runtime" QV_HOST=headless ./QuarvelinExe; }

# runs "$@" RUNS times; prints the medians of wall seconds, CPU seconds and peak MB
measure_line() {
    measure "$@"
    printf '%6.2f s (cpu %5.2f s) %7.1f MB' "$WALL" "$CPU" "$MEM"
}

for size in $SIZES; do
    dir="$WORK/program-$size"
    if [ ! -x "$dir/QuarvelinExe" ]; then
        rm -rf "$dir"
        cp -r "$BUILD/program" "$dir"
        if [ "$size" -gt 0 ]; then
            "$BUILD/tools/demogen/demogen" --folders "$size" "$dir"
        fi
    fi
    ini="$dir/Quarvelin.Ini"
    db="$dir/Data/cn/Catalog.mdb"
    folders=$(sqlite3 "$db" 'select count(*) from Folder')
    bare=$(measure_line sqlite3 "$db" 'select ID,ParentId,SmallImage,Type,Link,Url,FolderName,NameOrder from Folder order by ParentId,NameOrder')
    sed -i 's/^LeftTree=.*/LeftTree=0/' "$ini"
    tab=$(cd "$dir" && measure_line env QV_HOST=headless ./QuarvelinExe)
    sed -i 's/^LeftTree=.*/LeftTree=1/' "$ini"
    tree=$(cd "$dir" && measure_line env QV_HOST=headless ./QuarvelinExe)
    sed -i 's/^LeftTree=.*/LeftTree=0/' "$ini"
    printf '%8s folders | bare Folder read %s | headless tab mode %s | headless tree mode %s\n' "$folders" "$bare" "$tab" "$tree"
    [ "${PAIRS:-0}" -gt 0 ] || continue
    tabs=() trees=() ratios=()
    for _ in $(seq "$PAIRS"); do
        sed -i 's/^LeftTree=.*/LeftTree=0/' "$ini"
        t=$(elapsed_ms "$dir" headless)
        sed -i 's/^LeftTree=.*/LeftTree=1/' "$ini"
        r=$(elapsed_ms "$dir" headless)
        tabs+=("$t") trees+=("$r") ratios+=("$(echo "$r / $t" | bc -l)")
    done
    sed -i 's/^LeftTree=.*/LeftTree=0/' "$ini"
    printf '%8s folders | %s pairs, medians: tab mode %.1f ms, tree mode %.1f ms, tree / tab %.2fx\n' "$folders" "$PAIRS" \
        "$(printf '%s\n' "${tabs[@]}" | median)" "$(printf '%s\n' "${trees[@]}" | median)" \
        "$(printf '%s\n' "${ratios[@]}" | median)"
done
