#!/usr/bin/env bash
# Measures kuzo-cli against cp followed by `sync -d` of its copy, which leaves the same bytes on
# the disk when it returns as kuzo-cli does, on generated obbs whose payload is a WAD of
# incompressible bytes: first extractions of 64 MiB and 1 GiB, the build of the 1 GiB WAD (all
# from clean outputs), and an extraction of 2 GiB repeated over the WAD and scripts of the last
# one, against cp and sync replacing their last copy. Plain cp, which leaves its copy in memory,
# is timed beside them for the record. Five alternating runs per case follow a warm-up; the
# medians of the per-run ratios of wall and CPU time are printed with kuzo-cli's peak resident
# memory, and whether each meets its target.
#
# Usage: scripts/bench.sh path/to/kuzo-cli
# The files go into a fresh folder under $BENCH_DIR (default: $TMPDIR or /tmp), removed afterwards.
set -euo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 path/to/kuzo-cli" >&2
    exit 2
fi
cli=$(realpath -- "$1")
gnu_time=/usr/bin/time # GNU time (Debian package "time"): the peak resident memory of a run
if [[ ! -x $gnu_time ]]; then
    echo "$0: $gnu_time is missing (Debian package \"time\")" >&2
    exit 2
fi

readonly runs=5
readonly wad_name=DATA_ANDROID.WAD
readonly header_size=$((24 + ${#wad_name}))
readonly mib=$((1024 * 1024))
readonly gib=$((1024 * mib))
# The obbs, their WADs, the build's obb and the copies, with room to spare.
readonly needed_kib=$((12 * 1024 * 1024))

parent=${BENCH_DIR:-${TMPDIR:-/tmp}}
available_kib=$(df --output=avail -k -- "$parent" | tail -n 1)
if ((available_kib < needed_kib)); then
    echo "$0: $parent has $((available_kib / 1024)) MiB free; the benchmark needs" \
        "$((needed_kib / 1024)) MiB (set BENCH_DIR to a folder with more room)" >&2
    exit 1
fi
work=$(mktemp -d -- "$parent/kuzo-bench.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
mkdir -- "$work/small" "$work/extract" "$work/build" "$work/repeat" "$work/copy"
small_obb=$work/small/bench.obb
obb=$work/extract/bench.obb
wad=$work/build/$wad_name
big_obb=$work/repeat/bench.obb

# A 32-bit field, least significant byte first, as printf escapes.
field() {
    local hex
    hex=$(printf '%08x' "$1")
    printf '\\x%s\\x%s\\x%s\\x%s' "${hex:6:2}" "${hex:4:2}" "${hex:2:2}" "${hex:0:2}"
}

# make_obb PATH SIZE: an obb of SIZE bytes whose payload is a WAD of incompressible bytes.
make_obb() {
    local wad_size=$(($2 - header_size))
    echo "Generating a $2-byte obb with a random WAD payload in $(dirname -- "$1")"
    {
        printf '%b' "$(field 1)$(field 1)$(field ${#wad_name})"
        printf '%s' "$wad_name"
        printf '%b' "$(field "$header_size")$(field "$wad_size")$(field 0xFFFFFFFF)"
        printf '\x34\x12\x02\x02\x42\x02' # the WAD signature
        head -c $((wad_size - 6)) /dev/urandom
    } >"$1"
}
make_obb "$small_obb" $((64 * mib))
make_obb "$obb" "$gib"
make_obb "$big_obb" $((2 * gib))
sync

# Removes what the first-time runs wrote, so that each of them writes new files, and lets the disk
# finish what it still writes of anything before the run starts.
clean_outputs() {
    rm -f -- "$work/small/$wad_name" "$work/small/$wad_name".*.bat \
        "$work/extract/$wad_name" "$work/extract/$wad_name".*.bat "$work/build/"*.obb \
        "$work/copy/"*
    sync
}

# Runs a command once; sets run_wall and run_cpu (seconds, the command's children included) and
# run_rss (KiB). A first-time run starts from clean outputs; a repeated one replaces those of the
# last.
measure() {
    local status=0 user sys TIMEFORMAT='%3R %3U %3S'
    if [[ $mode == first ]]; then clean_outputs; fi
    { time "$gnu_time" -f '%M' -o "$work/rss" "$@" >/dev/null 2>"$work/stderr"; } \
        2>"$work/timing" || status=$?
    if ((status != 0)); then
        echo "$0: '$*' failed with exit status $status:" >&2
        cat -- "$work/stderr" >&2
        exit 1
    fi
    read -r run_wall user sys <"$work/timing"
    run_cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')
    run_rss=$(tail -n 1 -- "$work/rss")
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }'; }
mib_of() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# bench NAME first|repeat TARGET SOURCE COPY kuzo-cli-arguments...: kuzo-cli against cp of SOURCE
# to COPY followed by `sync -d COPY`, and plain cp for the record.
bench() {
    local name=$1 target=$3 source=$4 copy=$5 i
    mode=$2
    shift 5
    local -a kuzo=("$cli" "$@")
    local -a synced=(sh -c 'cp -- "$1" "$2" && sync -d -- "$2"' sh "$source" "$copy")
    local -a plain=(cp -- "$source" "$copy")
    local wall_ratios=() cpu_ratios=() plain_wall=() peak_rss=0
    echo
    echo "$name: warm-up"
    measure "${kuzo[@]}"
    measure "${synced[@]}"
    for ((i = 1; i <= runs; i++)); do
        measure "${kuzo[@]}"
        local k_wall=$run_wall k_cpu=$run_cpu
        if ((run_rss > peak_rss)); then peak_rss=$run_rss; fi
        measure "${synced[@]}"
        local s_wall=$run_wall s_cpu=$run_cpu
        measure "${plain[@]}"
        wall_ratios+=("$(ratio "$k_wall" "$s_wall")")
        cpu_ratios+=("$(ratio "$k_cpu" "$s_cpu")")
        plain_wall+=("$(ratio "$k_wall" "$run_wall")")
        printf '  run %d: kuzo-cli %6.3f s wall %6.3f s CPU   cp+sync %6.3f s wall %6.3f s CPU   cp %6.3f s wall %6.3f s CPU\n' \
            "$i" "$k_wall" "$k_cpu" "$s_wall" "$s_cpu" "$run_wall" "$run_cpu"
    done
    local wall cpu against_cp
    wall=$(printf '%s\n' "${wall_ratios[@]}" | median)
    cpu=$(printf '%s\n' "${cpu_ratios[@]}" | median)
    against_cp=$(printf '%s\n' "${plain_wall[@]}" | median)
    printf '%s: median wall %.3f x cp+sync, CPU %.3f x cp+sync, peak memory %s MiB (wall %.3f x plain cp)\n' \
        "$name" "$wall" "$cpu" "$(mib_of "$peak_rss")" "$against_cp"
    awk -v w="$wall" -v c="$cpu" -v m="$peak_rss" -v n="$name" -v t="$target" 'BEGIN {
        printf "%s: targets (at most %s x cp+sync, at most 4 MiB): wall %s, CPU %s, memory %s\n",
            n, t, (w <= t) ? "met" : "MISSED", (c <= t) ? "met" : "MISSED",
            (m <= 4 * 1024) ? "met" : "MISSED" }'
    summary+=("$(printf '%s: wall %.3f x cp+sync, CPU %.3f x cp+sync, peak %s MiB; wall %.3f x plain cp' \
        "$name" "$wall" "$cpu" "$(mib_of "$peak_rss")" "$against_cp")")
}

summary=()
"$cli" --version

# The extraction's output is checked once: the WAD is the obb's payload, byte for byte.
"$cli" extract "$obb" >/dev/null
cmp -s -i "$header_size:0" -- "$obb" "$work/extract/$wad_name" ||
    { echo "$0: the extracted WAD differs from the payload" >&2; exit 1; }
mv -- "$work/extract/$wad_name" "$wad"

bench "extract 64 MiB" first 1.1 "$small_obb" "$work/copy/small.obb" extract "$small_obb"
bench "extract 1 GiB" first 1.0 "$obb" "$work/copy/bench.obb" extract "$obb"

# The build's output is checked once: the generated obb is what a build of its WAD writes.
"$cli" build "$wad" >/dev/null
cmp -s -- "$obb" "$work/build/"*.obb ||
    { echo "$0: the built obb differs from the generated one" >&2; exit 1; }
bench "build 1 GiB" first 1.0 "$wad" "$work/copy/$wad_name" build "$wad"

# Extracting again over the WAD and scripts of the last run, as a user does after editing; the
# copies replace the copy of the last run the same way.
bench "repeated extract 2 GiB" repeat 1.0 "$big_obb" "$work/copy/repeat.obb" \
    extract --overwrite "$big_obb"

echo
printf '%s\n' "${summary[@]}"
