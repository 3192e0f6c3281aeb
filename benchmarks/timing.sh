# Sourced by the timing scripts: medians of whole-process runs, measured with GNU time or, where
# runs are interleaved one by one, with the shell's clock. Needs RUNS (the runs of each measurement).

TIME=/usr/bin/time
[ -x "$TIME" ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 2; }

# median of the numbers on stdin
median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

# runs "$@" RUNS times; sets WALL, CPU (seconds, user + system) and MEM (peak MB) to the medians
measure() {
    local times=() cpus=() mems=() out
    for _ in $(seq "$RUNS"); do
        out=$("$TIME" -f "%e %U %S %M" "$@" 2>&1 >/dev/null | tail -1)
        read -r wall user sys mem <<<"$out"
        times+=("$wall")
        cpus+=("$(echo "$user + $sys" | bc -l)")
        mems+=("$(echo "$mem / 1024" | bc -l)")
    done
    WALL=$(printf '%s\n' "${times[@]}" | median)
    CPU=$(printf '%s\n' "${cpus[@]}" | median)
    MEM=$(printf '%s\n' "${mems[@]}" | median)
}

# milliseconds of one run of "$@" in folder $1, its output thrown away
elapsed_ms() {
    local dir=$1 start end
    shift
    cd "$dir" || return
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    cd - >/dev/null || return
    echo "($end - $start) * 1000" | bc -l
}
