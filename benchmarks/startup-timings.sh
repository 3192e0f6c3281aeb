#!/usr/bin/env bash
# Whole-process timings of the staged program, headless (start to exit): tab mode and tree mode on
# the demo catalogue and on copies of it with about 100k and 1M more folders, plus a bare read of
# the same Folder table by the sqlite3 shell. Prints the median wall time, CPU time (user + system;
# steadier than wall time on a shared machine) and peak memory of each (GNU time), over RUNS runs.
#
#   benchmarks/startup-timings.sh [build dir] [work dir]     (RUNS=5 SIZES="0 100000 1000000")
#
# The work dir receives one program directory per size (copies of build/program, made once).
set -euo pipefail
BUILD=$(realpath "${1:-build}")
WORK=$(realpath -m "${2:-$BUILD/startup-timings}")
RUNS=${RUNS:-5}
SIZES=${SIZES:-"0 100000 1000000"}
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"
mkdir -p "$WORK"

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
done
