#!/usr/bin/env bash
# The table page's whole read of a sheet of 100,000 x 10 cells (office_read --table: the workbook
# opened through the workbook access class, the sheet's sizes and then its cells read into the
# cell table under the progress window, model and table held together) against LibreOffice
# converting the same file to CSV headless, its bare limit here; and the Office layer's model
# alone (office_read), to show where the time and memory go. The three run in turns, each turn
# starting with the next of them, RUNS turns; prints the median wall time, CPU time and peak
# memory (GNU time) of each, and the ratios to LibreOffice.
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

names=(table model libreoffice)
run() {
    case $1 in
    table) "$BUILD/benchmarks/office_read" --table "$SHEET" ;;
    model) "$BUILD/benchmarks/office_read" "$SHEET" ;;
    libreoffice) convert ;;
    esac
}
declare -A walls cpus mems
for turn in $(seq 0 $((RUNS - 1))); do
    for k in 0 1 2; do
        name=${names[$(((turn + k) % 3))]}
        export -f run convert
        out=$(BUILD=$BUILD SHEET=$SHEET WORK=$WORK profile=$profile "$TIME" -f "%e %U %S %M" bash -c "run $name" 2>&1 >/dev/null | tail -1)
        read -r wall user sys mem <<<"$out"
        walls[$name]+="$wall "
        cpus[$name]+="$(echo "$user + $sys" | bc -l) "
        mems[$name]+="$(echo "$mem / 1024" | bc -l) "
    done
done
med() { tr ' ' '\n' <<<"$1" | grep . | median; }
for name in "${names[@]}"; do
    printf '%-12s %7.2f s (cpu %6.2f s) %7.1f MB\n' "$name" "$(med "${walls[$name]}")" "$(med "${cpus[$name]}")" "$(med "${mems[$name]}")"
done
lo=("$(med "${walls[libreoffice]}")" "$(med "${cpus[libreoffice]}")" "$(med "${mems[libreoffice]}")")
for name in table model; do
    printf '%-12s %7.2f   (cpu %6.2f)   %7.2f   (/ libreoffice)\n' "$name" "$(echo "$(med "${walls[$name]}") / ${lo[0]}" | bc -l)" \
        "$(echo "$(med "${cpus[$name]}") / ${lo[1]}" | bc -l)" "$(echo "$(med "${mems[$name]}") / ${lo[2]}" | bc -l)"
done
