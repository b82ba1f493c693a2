#!/bin/sh
# Times a firmware update of a 64 KiB image through a pseudo-terminal,
# qmx5ctl flash against qmx5-sim in its boot-loader mode, and the same byte
# exchange done by a minimal C program (bench/flash_echo_baseline.c) over the
# same kind of terminal. Prints the median of each over ROUNDS runs, taken in
# turns, and their ratio; fails when the tool is slower than LIMIT times the
# baseline.
#
#   scripts/bench-flash.sh [BUILD_DIR] [ROUNDS]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-5}
limit=1.10
bin=$build/bin

for tool in "$bin/qmx5ctl" "$bin/qmx5-sim"; do
    [ -x "$tool" ] || { echo "bench-flash: $tool not built" >&2; exit 2; }
done
command -v srec_cat >/dev/null || { echo "bench-flash: srec_cat (Debian srecord) missing" >&2; exit 2; }

work=$(mktemp -d)
sim_pid=
cleanup() {
    [ -z "$sim_pid" ] || kill "$sim_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

cc -O2 -o "$work/baseline" "$here/bench/flash_echo_baseline.c"
head -c 300 /dev/urandom >"$work/program.bin"
head -c 65536 /dev/urandom >"$work/image.bin"
srec_cat "$work/image.bin" -binary -offset 0x08000000 -o "$work/image.S"
# The loader's blocks: one of fill at 0, 512 of data, one of fill after the end.
blocks=514

now() { date +%s.%N; }

run_tool() {
    rm -f "$work/port"
    "$bin/qmx5-sim" --boot-loader --link "$work/port" >/dev/null </dev/null &
    sim_pid=$!
    tries=0
    while [ ! -e "$work/port" ]; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "bench-flash: qmx5-sim made no terminal" >&2; exit 1; }
        sleep 0.05
    done
    start=$(now)
    "$bin/qmx5ctl" flash --port "$work/port" --program "$work/program.bin" --image "$work/image.S" \
        >/dev/null 2>"$work/flash.err" || { cat "$work/flash.err" >&2; exit 1; }
    end=$(now)
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
    sim_pid=
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.6f\n", e - s }'
}

: >"$work/tool.times"
: >"$work/baseline.times"
i=0
while [ $i -lt "$rounds" ]; do
    "$work/baseline" $blocks >>"$work/baseline.times"
    run_tool >>"$work/tool.times"
    i=$((i + 1))
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
awk -v tool="$(median "$work/tool.times")" -v base="$(median "$work/baseline.times")" \
    -v rounds="$rounds" -v blocks=$blocks -v limit=$limit 'BEGIN {
    printf "64 KiB image (%d blocks) over a pseudo-terminal, median of %d runs\n", blocks, rounds
    printf "  qmx5ctl flash vs qmx5-sim   %.3f s  (%.0f bytes/s)\n", tool, 65536 / tool
    printf "  minimal C echo exchange     %.3f s  (%.0f bytes/s)\n", base, 65536 / base
    printf "  ratio                       %.2f (limit %.1f)\n", tool / base, limit
    exit tool / base <= limit ? 0 : 1
}'
