#!/bin/sh
# Regenerates assets/nationflag/ from the flag-icons package: installs it, builds flag_raster
# and renders every code in codes.txt plus none.png.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build-content}

(cd "$here" && npm ci --ignore-scripts --no-audit --no-fund)
cmake -S "$root" -B "$build" -DCELLOMA_CONTENT_TOOLS=ON >/dev/null
cmake --build "$build" --target flag_raster -j8
mkdir -p "$root/assets/nationflag"
rm -f "$root/assets/nationflag/"*.png
"$build/tools/flags/flag_raster" "$here/codes.txt" "$here/node_modules/flag-icons/flags/4x3" \
    "$root/assets/nationflag"
