#!/bin/sh
# Starts the install menu on a copy of the sample medium (data/medium).
# The menu reads the INI file beside its own program and finds relative paths
# from the medium's root, so the program is copied into a fresh medium folder
# and started there; the repository's sample stays untouched by the
# configuration mode.
# Usage: scripts/run-install-menu.sh [path/to/zqmSetupMenu]   (default: build/bin/zqmSetupMenu)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/bin/zqmSetupMenu}
if [ ! -x "$program" ]; then
    echo "zqmSetupMenu not found at $program; build it first or give its path." >&2
    exit 1
fi
medium=$(mktemp -d "${TMPDIR:-/tmp}/qmx5-medium.XXXXXX")
cp -R "$root/data/medium/." "$medium/"
cp "$program" "$medium/zqmSetupMenu"
echo "Sample medium: $medium (its INI file: $medium/zqmSetupMenu.ini)"
cd "$medium"
exec ./zqmSetupMenu
