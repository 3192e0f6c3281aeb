#!/usr/bin/env bash
# The Office layer reading a sheet of 100,000 x 10 cells (office_read, the model the table page
# reads) against LibreOffice converting the same file to CSV headless, its bare limit here. Prints
# the median wall time, CPU time and peak memory of each (GNU time) over RUNS runs, and the ratios.
#
#   benchmarks/office-read-timings.sh [build dir] [work dir]     (RUNS=5 ROWS=100000)
set -euo pipefail
BUILD=$(realpath "${1:-build}")
WORK=$(realpath -m "${2:-$BUILD/office-read-timings}")
RUNS=${RUNS:-5}
ROWS=${ROWS:-100000}
source "$(dirname "${BASH_SOURCE[0]}")/timing.sh"
command -v soffice >/dev/null || { echo "needs LibreOffice (soffice)" >&2; exit 2; }
mkdir -p "$WORK"
SHEET="$WORK/sheet-$ROWS.xlsx"
[ -f "$SHEET" ] || "$BUILD/benchmarks/office_read" --make "$SHEET" "$ROWS"

profile="file://$WORK/profile"
convert() { HOME="$WORK" soffice "-env:UserInstallation=$profile" --headless --convert-to csv --outdir "$WORK/out" "$SHEET"; }
convert >/dev/null 2>&1  # the profile is made once, outside the timings

measure "$BUILD/benchmarks/office_read" "$SHEET"
ours=("$WALL" "$CPU" "$MEM")
measure env HOME="$WORK" soffice "-env:UserInstallation=$profile" --headless --convert-to csv --outdir "$WORK/out" "$SHEET"
theirs=("$WALL" "$CPU" "$MEM")
printf 'office_read   %6.2f s (cpu %5.2f s) %7.1f MB\n' "${ours[@]}"
printf 'LibreOffice   %6.2f s (cpu %5.2f s) %7.1f MB\n' "${theirs[@]}"
printf 'ratio         %6.2f   (cpu %5.2f)   %7.2f\n' "$(echo "${ours[0]} / ${theirs[0]}" | bc -l)" \
    "$(echo "${ours[1]} / ${theirs[1]}" | bc -l)" "$(echo "${ours[2]} / ${theirs[2]}" | bc -l)"
