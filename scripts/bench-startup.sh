#!/bin/sh
# Times the tool's start-up against a minimal Qt Widgets window with a menu
# and a table, built with the same Qt, showing Japanese text and as large as
# the tool's window (bench/startup/): the time from the
# program's start to its first painted window, the processor time used until
# then (steadier than the wall clock on a busy machine) and the peak resident
# memory then, each the median of ROUNDS runs taken in turns, offscreen and, when
# Xvfb is installed, on a virtual X display. Prints the ratios; fails when a
# ratio is above LIMIT.
#
#   scripts/bench-startup.sh [BUILD_DIR] [ROUNDS]
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
rounds=${2:-11}
limit=1.3
bin=$build/bin

for program in "$bin/qmx5_startup_tool" "$bin/qmx5_startup_reference"; do
    [ -x "$program" ] || { echo "bench-startup: $program not built" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir "$work/program" "$work/home"
# Every start but the first finds its port in the settings file; this one is
# not there, so the tool starts with the link down, as without a board.
printf '[COMPORT]\r\nPortName=%s\r\n' "$work/no-board" >"$work/program/QMX5.ini"

# One run: milliseconds to the first painted window, peak KiB, processor ms.
run() {
    start=$(date +%s%N)
    out=$(HOME="$work/home" XDG_CONFIG_HOME="$work/home" "$@" 2>/dev/null) || { echo "bench-startup: $1 failed" >&2; exit 1; }
    echo "$out" | awk -v s="$start" '{ printf "%.1f %d %.1f\n", ($1 - s) / 1e6, $2, $3 / 1e3 }'
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {
    platform=$1
    : >"$work/tool" ; : >"$work/reference"
    i=0
    while [ $i -lt "$rounds" ]; do
        run "$bin/qmx5_startup_reference" >>"$work/reference"
        run "$bin/qmx5_startup_tool" "$work/program" >>"$work/tool"
        i=$((i + 1))
    done
    tool_ms=$(cut -d' ' -f1 "$work/tool" | median)
    ref_ms=$(cut -d' ' -f1 "$work/reference" | median)
    tool_kb=$(cut -d' ' -f2 "$work/tool" | median)
    ref_kb=$(cut -d' ' -f2 "$work/reference" | median)
    tool_cpu=$(cut -d' ' -f3 "$work/tool" | median)
    ref_cpu=$(cut -d' ' -f3 "$work/reference" | median)
    awk -v p="$platform" -v tm="$tool_ms" -v rm="$ref_ms" -v tk="$tool_kb" -v rk="$ref_kb" -v tc="$tool_cpu" -v rc="$ref_cpu" \
        -v limit=$limit 'BEGIN {
        printf "%s: first window %.0f ms against %.0f ms (ratio %.2f); processor %.0f ms against %.0f ms (ratio %.2f); peak memory %.1f MiB against %.1f MiB (ratio %.2f)\n",
            p, tm, rm, tm / rm, tc, rc, tc / rc, tk / 1024, rk / 1024, tk / rk
        exit (tm / rm <= limit && tc / rc <= limit && tk / rk <= limit) ? 0 : 1
    }' || status=1
}

status=0
echo "start-up, median of $rounds runs each, taken in turns (limit $limit)"
QT_QPA_PLATFORM=offscreen measure offscreen
if command -v Xvfb >/dev/null; then
    display=:$((90 + $$ % 100))
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    DISPLAY=$display QT_QPA_PLATFORM=xcb measure "xcb (Xvfb)"
fi
exit $status
