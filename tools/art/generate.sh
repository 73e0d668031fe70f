#!/bin/sh
# Regenerates every sheet and image in assets/, tools/art/manifest.txt and docs/art/ from scratch.
# Needs libcairo2-dev, libpango1.0-dev, libwebp-dev, fonts-noto-core, fonts-noto-cjk, fonts-dejavu-core.
set -eu
repo=$(cd "$(dirname "$0")/../.." && pwd)
build="$repo/build-art"
cmake -S "$repo/tools/art" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j 8 >/dev/null
# Outputs of this tool only (res/agree/ also holds a text file that is not ours).
rm -rf "$repo/assets/plist" "$repo/assets/lang" "$repo/tools/art/lang/fit" "$repo/assets/etc" "$repo/assets/res/gdpr" "$repo/assets/kr" "$repo/assets/jp" \
       "$repo/assets/use_hint" "$repo/docs/art"/*.png "$repo/docs/art/screens"
rm -f "$repo/assets/res/agree"/*.png
"$build/celloma_art" --assets "$repo/assets" --docs "$repo/docs/art" --list "$repo/tools/art/manifest.txt" \
    --lang "$repo/tools/art/lang" --fit "$repo/tools/art/lang/fit"
"$build/celloma_appicon" "$repo/desktop/icons"
# The sample more-games catalogue served by tools/moreserver.
promo="$repo/tools/moreserver/catalogue/moregame/img"
rm -rf "$promo"
mkdir -p "$promo"
"$build/celloma_art" --promo "$promo"
