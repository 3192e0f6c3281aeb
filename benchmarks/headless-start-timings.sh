#!/usr/bin/env bash
# Headless start to exit of one or more staged program directories (say, before and after a
# change) against the bare read of the demo's Folder table by the sqlite3 shell. The runs are
# interleaved one by one (the bare read, then each program, RUNS times), so that a change in the
# machine's load falls on all of them alike; medians of wall time, each program's ratio to the
# bare read's, and the page faults of a start (perf stat, when there).
#
# Beside them it times the floor of a start, from start-floor.c built against the libraries the
# first program file names: the exec of those libraries alone, then with the HTTP library loaded
# and set up as the connection probe needs it, then with the dialogs' font made ready beside that.
#
#   benchmarks/headless-start-timings.sh <program dir> [<program dir>...]    (RUNS=40)
#
# The runs get a runtime folder of their own: a program started elsewhere on the machine (by a
# test) holds the single-instance lock of the shared one, and a start that finds it taken ends at
# once, which would pass for a fast start.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 <program dir>..." >&2; exit 2; }
RUNS=${RUNS:-40}
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"
DIRS=()
for d in "$@"; do DIRS+=("$(realpath "$d")"); done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
QUERY='select ID,ParentId,SmallImage,Type,Link,Url,FolderName,NameOrder from Folder order by ParentId,NameOrder'

# the floor program, linked against every library the program file names, whether it calls it or not
exe="${DIRS[0]}/QuarvelinExe"
curl_soname=$(grep -ao 'libcurl[a-z-]*\.so\.[0-9]*' "$exe" | head -1)
needed=$(readelf -d "$exe" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/-l:\1/p')
STEPS=(exec probe font)
# shellcheck disable=SC2046,SC2086
cc -O2 -DCURL_SONAME="\"$curl_soname\"" "$(dirname "${BASH_SOURCE[0]}")/start-floor.c" -o "$work/floor" \
    $(pkg-config --cflags pangocairo) -Wl,--no-as-needed $needed -ldl -lpthread
for step in "${STEPS[@]}"; do "$work/floor" "$step" || { echo "the floor step $step failed" >&2; exit 1; }; done

bare() { sqlite3 Data/cn/Catalog.mdb "$QUERY"; }
floor() { "$work/floor" "$1"; }
program() { env XDG_RUNTIME_DIR="$work/runtime" QV_HOST=headless ./QuarvelinExe; }

for _ in $(seq "$RUNS"); do
    elapsed_ms "${DIRS[0]}" bare >>"$work/bare"
    for step in "${STEPS[@]}"; do elapsed_ms "${DIRS[0]}" floor "$step" >>"$work/floor-$step"; done
    for i in "${!DIRS[@]}"; do elapsed_ms "${DIRS[$i]}" program >>"$work/program$i"; done
done
b=$(median <"$work/bare")
printf '%-50s median %7.1f ms\n' "bare sqlite3 read" "$b"
for step in "${STEPS[@]}"; do
    m=$(median <"$work/floor-$step")
    printf '%-50s median %7.1f ms  %5.1fx the bare read\n' "floor: $step" "$m" "$(echo "$m / $b" | bc -l)"
done
for i in "${!DIRS[@]}"; do
    m=$(median <"$work/program$i")
    faults=-
    if command -v perf >/dev/null; then
        faults=$(cd "${DIRS[$i]}" && perf stat -r 3 -e page-faults env XDG_RUNTIME_DIR="$work/runtime" QV_HOST=headless \
            ./QuarvelinExe 2>&1 >/dev/null | awk '/page-faults/ {print $1}')
    fi
    printf '%-50s median %7.1f ms  %5.1fx the bare read  %s page faults\n' "${DIRS[$i]}" "$m" "$(echo "$m / $b" | bc -l)" "$faults"
done
