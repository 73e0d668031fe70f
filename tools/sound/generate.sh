#!/bin/sh
# Regenerates assets/and_sound/: builds sound_synth and writes every effect and the music.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${BUILD_DIR:-$root/build-content}

cmake -S "$root" -B "$build" -DCELLOMA_CONTENT_TOOLS=ON >/dev/null
cmake --build "$build" --target sound_synth -j8
mkdir -p "$root/assets/and_sound"
"$build/tools/sound/sound_synth" "$root/assets/and_sound"
