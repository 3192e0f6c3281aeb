#!/usr/bin/env bash
# Headless start to exit of one or more staged program directories (say, before and after a
# change) against the bare read of the demo's Folder table by the sqlite3 shell. The runs are
# interleaved one by one (the bare read, then each program, RUNS times), so that a change in the
# machine's load falls on all of them alike; medians of wall time, each program's ratio to the
# bare read's, and the page faults of a start (perf stat, when there).
#
#   benchmarks/headless-start-timings.sh <program dir> [<program dir>...]    (RUNS=40)
#
# The runs get a runtime folder of their own: a program started elsewhere on the machine (by a
# test) holds the single-instance lock of the shared one, and a start that finds it taken ends at
# once, which would pass for a fast start.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 <program dir>..." >&2; exit 2; }
RUNS=${RUNS:-40}
DIRS=()
for d in "$@"; do DIRS+=("$(realpath "$d")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
QUERY='select ID,ParentId,SmallImage,Type,Link,Url,FolderName,NameOrder from Folder order by ParentId,NameOrder'

bare() { sqlite3 Data/cn/Catalog.mdb "$QUERY"; }
program() { env XDG_RUNTIME_DIR="$work/runtime" QV_HOST=headless ./QuarvelinExe; }
# milliseconds of one run of "$@" in folder $1
elapsed() {
    local dir=$1 start end
    shift
    cd "$dir"
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    cd - >/dev/null
    echo "($end - $start) * 1000" | bc -l
}
median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

for _ in $(seq "$RUNS"); do
    elapsed "${DIRS[0]}" bare >>"$work/bare"
    for i in "${!DIRS[@]}"; do elapsed "${DIRS[$i]}" program >>"$work/program$i"; done
done
b=$(median <"$work/bare")
printf '%-50s median %7.1f ms\n' "bare sqlite3 read" "$b"
for i in "${!DIRS[@]}"; do
    m=$(median <"$work/program$i")
    faults=-
    if command -v perf >/dev/null; then
        faults=$(cd "${DIRS[$i]}" && perf stat -r 3 -e page-faults env XDG_RUNTIME_DIR="$work/runtime" QV_HOST=headless \
            ./QuarvelinExe 2>&1 >/dev/null | awk '/page-faults/ {print $1}')
    fi
    printf '%-50s median %7.1f ms  %5.1fx the bare read  %s page faults\n' "${DIRS[$i]}" "$m" "$(echo "$m / $b" | bc -l)" "$faults"
done
