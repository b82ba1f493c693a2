#!/usr/bin/env bash
# Imports generated files far larger than a table with qmx5ctl and reports
# the peak memory and the time of each: a million Flipper signals (raw and
# parsed), a million Pronto lines, and one Pronto line of 10 MB. The import
# must stay under 100 MB whatever the file.
# Usage: scripts/measure-import-memory.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
ctl=$build/bin/qmx5ctl
[ -x "$ctl" ] || { echo "no $ctl: build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import os, sys
work = sys.argv[1]
with open(os.path.join(work, "million.ir"), "w") as f:
    f.write("Filetype: IR signals file\nVersion: 1\n")
    for i in range(1_000_000):
        if i % 2:
            f.write("#\nname: key%d\ntype: parsed\nprotocol: NEC\naddress: %02X 00 00 00\ncommand: %02X 00 00 00\n"
                    % (i, i % 256, (i >> 8) % 256))
        else:
            f.write("#\nname: raw%d\ntype: raw\nfrequency: 38000\nduty_cycle: 0.330000\n"
                    "data: 9000 4500 560 560 560 1690 560 560 560 1690 560 %d\n" % (i, 40000 + i % 1000))
with open(os.path.join(work, "million.txt"), "w") as f:
    for i in range(1_000_000):
        f.write("code %d\t0000 006D 0002 0000 0156 00AB 0015 %04X\n" % (i, 0x400 + i % 0x800))
with open(os.path.join(work, "long.txt"), "w") as f:
    f.write("long\t0000 006D 0000 0001 0015 0015" + " 0015 0015" * 1_000_000 + "\n")
PY

status=0
for file in million.ir million.txt long.txt; do
    size=$(du -m "$work/$file" | cut -f1)
    /usr/bin/time -f '%M %e' -o "$work/time" "$ctl" import --keep-going --table "$work/out.tbl" "$work/$file" \
        >/dev/null 2>"$work/err" || true
    read -r peakKb seconds < <(tail -n 1 "$work/time")
    peakMb=$(( (peakKb + 1023) / 1024 ))
    printf '%-12s %5d MB file: peak %4d MB, %6.2f s; %s\n' "$file" "$size" "$peakMb" "$seconds" \
        "$(tail -n 1 "$work/err")"
    [ "$peakMb" -lt 100 ] || status=1
done
exit $status
