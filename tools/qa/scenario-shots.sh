#!/usr/bin/env bash
# Renders every driver scenario into OUT (one folder per script) with a fixed seed and date, so that two
# builds can be compared pixel for pixel:
#   tools/qa/scenario-shots.sh build/desktop/celloma before/
#   tools/qa/scenario-shots.sh build/desktop/celloma after/
#   tools/qa/compare-shots.py before/ after/
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 CELLOMA_EXECUTABLE OUT_DIR" >&2; exit 2; }
exe=$1 out=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
for script in "$top"/tests/scenarios/*.txt "$top"/tests/host/scenarios/*.script; do
    name=$(basename "$script"); name=${name%.*}
    [ "$name" = CMakeLists ] && continue
    rm -rf "${out:?}/$name"
    # A script may name the options it is meant for (country, language) in a "# celloma-options:" line.
    read -r -a extra <<<"$(sed -n 's/^# celloma-options: //p' "$script" | head -n 1)"
    "$exe" --headless --script "$script" --out "$out/$name" --data "$out/$name/data" \
        --assets "$top/assets" --seed 1 --date 2026-12-22 "${extra[@]}" >/dev/null 2>&1 || echo "$name: exit $?" >&2
done
