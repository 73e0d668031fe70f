#!/bin/sh
# Regenerates every puzzle file under assets/ and the report and contact sheets under docs/puzzles/.
# Needs npm (for the icon sets), librsvg and cairo; the output is the same on every run.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build="$repo/build-puzzlegen"

(cd "$here" && npm ci --no-audit --no-fund)
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCELLOMA_CONTENT_TOOLS=ON \
      -DCELLOMA_TESTS=OFF -DCELLOMA_BENCH=OFF > /dev/null
cmake --build "$build" --target celloma_puzzlegen -j "$(nproc)"
node "$here/extract_icons.mjs" "$build/icons.tsv"
rm -rf "$repo/assets/Easy" "$repo/assets/Normal" "$repo/assets/Hard" "$repo/assets/Special"
"$build/tools/puzzlegen/celloma_puzzlegen" "$build/icons.tsv" "$repo"
