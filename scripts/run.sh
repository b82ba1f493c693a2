#!/usr/bin/env bash
# Installs what is missing, builds, and starts QMX5. With no board attached
# (no /dev/ttyACM* or /dev/ttyUSB*), the tool talks to the board simulator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
ini=build/bin/QMX5.ini
shopt -s nullglob
boards=(/dev/ttyACM* /dev/ttyUSB*)
if [ ${#boards[@]} -eq 0 ]; then
  link="${TMPDIR:-/tmp}/qmx5-sim-$(id -un)"
  mkfifo "${link}.in" 2>/dev/null || true
  # The simulator plays the shipped sample captures when learning is switched on.
  build/bin/qmx5-sim --link "$link" --press-delay 1500 data/transcripts/*.txt data/transcripts/formats/*.txt \
    <"${link}.in" >"${link}.log" 2>&1 &
  sim=$!
  exec 3>"${link}.in"   # keeps the simulator's input open while the tool runs
  trap 'exec 3>&-; kill $sim 2>/dev/null || true; rm -f "${link}.in"' EXIT
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  echo "No board attached: the tool talks to the simulator on $link (its log: ${link}.log)"
  if [ -f "$ini" ]; then
    sed -i "s|^PortName=.*\r\$|PortName=$link\r|" "$ini"
  else
    printf '[COMPORT]\r\nPortName=%s\r\n' "$link" >"$ini"
  fi
fi
build/bin/QMX5
