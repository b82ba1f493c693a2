#!/usr/bin/env bash
# Peak memory of reading a large lircd.conf: generates one of about SIZE_MB
# megabytes (space-encoded remotes of 10,000 codes each, and raw remotes),
# reads it with build/bin/lirc_probe through a sink that keeps nothing and
# prints the codes read and the peak resident memory. The goal: under 100 MB
# for any size.
#   scripts/measure-lirc-memory.sh [SIZE_MB] [PROBE]
set -euo pipefail
size_mb=${1:-200}
probe=${2:-build/bin/lirc_probe}
file=$(mktemp --suffix=.lircd.conf)
trap 'rm -f "$file"' EXIT
python3 - "$file" "$size_mb" <<'PY'
import sys
path, size = sys.argv[1], int(sys.argv[2]) * 1_000_000
with open(path, "w") as f:
    n = 0
    while f.tell() < size:
        n += 1
        f.write("begin remote\n  name big%d\n  bits 32\n  flags SPACE_ENC|CONST_LENGTH\n"
                "  header 9000 4500\n  one 560 1690\n  zero 560 560\n  ptrail 560\n  repeat 9000 2250\n"
                "  gap 108000\n  begin codes\n" % n)
        f.writelines("    KEY_%d_%d 0x%08X\n" % (n, i, (n * 7919 + i) & 0xFFFFFFFF) for i in range(10000))
        f.write("  end codes\nend remote\nbegin remote\n  name raw%d\n  flags RAW_CODES\n  gap 40000\n"
                "  begin raw_codes\n" % n)
        for i in range(200):
            f.write("    name RAW_%d\n" % i + ("      9000 4500" + " 560 1690 560 560" * 16 + " 560\n"))
        f.write("  end raw_codes\nend remote\n")
PY
echo "file: $(( $(stat -c %s "$file") / 1000000 )) MB"
/usr/bin/time -f "elapsed %e s" "$probe" memory "$file"
