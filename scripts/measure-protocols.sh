#!/bin/sh
# Measures the protocol analysis against the public LIRC remotes database in
# its XML form (each code's Pronto Hex with DecodeIR's protocol, device,
# subdevice and function), as Markdown on standard output.
#
#   scripts/measure-protocols.sh DB [BUILD_DIR] [SAMPLE] [SEED]
#
# DB is the database tree (its directories of .xml files) or a git directory
# holding it (read from HEAD). BUILD_DIR (default: build) holds
# bin/protocol_survey. Measures a fixed random sample of SAMPLE codes
# (default 2000, seed SEED, default 18) and then the whole set. The codes and
# every code's verdict are left in $MEASURE_DIR (default: a temporary
# directory, removed at the end). With FLIPPER_DB set to a tree (or git
# directory) of the public Flipper IR database, its parsed signals are
# imported and measured too, against what the Flipper sends for each.
set -eu

db=${1:?usage: measure-protocols.sh DB [BUILD_DIR] [SAMPLE] [SEED]}
build=${2:-build}
sample=${3:-2000}
seed=${4:-18}
here=$(dirname "$0")
survey=$build/bin/protocol_survey
[ -x "$survey" ] || { echo "measure-protocols.sh: no $survey (cmake --build $build --target protocol_survey)" >&2; exit 1; }

keep=${MEASURE_DIR:-}
work=${keep:-$(mktemp -d)}
mkdir -p "$work"
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT

# The tree of a database given as a tree or as a git directory.
Tree() {
    if [ -d "$1/objects" ] || [ -f "$1/HEAD" ]; then
        mkdir -p "$work/$2"
        git --git-dir="$1" archive HEAD | tar -x -C "$work/$2"
        echo "$work/$2"
    else
        echo "$1"
    fi
}
tree=$(Tree "$db" lirc)

python3 "$here/lirc_db_codes.py" "$tree" > "$work/all.tsv"
python3 "$here/lirc_db_codes.py" "$tree" --sample "$sample" --seed "$seed" > "$work/sample.tsv" 2>/dev/null

echo "## Sample: $sample codes (seed $seed)"
echo
"$survey" "$work/sample.tsv" --examples 0 --codes "$work/sample-verdicts.tsv"
echo
echo "## Whole set"
echo
"$survey" "$work/all.tsv" --examples 3 --codes "$work/all-verdicts.tsv"

if [ -n "${FLIPPER_DB:-}" ]; then
    python3 "$here/flipper_db_codes.py" "$(Tree "$FLIPPER_DB" flipper)" > "$work/flipper.tsv"
    echo
    echo "## Flipper IR database: parsed signals imported"
    echo
    "$survey" "$work/flipper.tsv" --examples 3 --codes "$work/flipper-verdicts.tsv"
fi
