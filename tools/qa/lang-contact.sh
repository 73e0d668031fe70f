#!/usr/bin/env bash
# Contact sheets of the worded screens in all sixteen languages: the main menu, the shop, the options
# popup, a classic result and the quit notice, each run by the headless driver with --lang, then one
# sheet per screen (4 x 4, in language index order) in OUT (default docs/qa/lang):
#   tools/qa/lang-contact.sh build/desktop/celloma [OUT]
# Needs Debian's python3-pil.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 CELLOMA_EXECUTABLE [OUT_DIR]" >&2; exit 2; }
exe=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-$top/docs/qa/lang}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script="$work/screens.txt"
# Korean starts on the terms: both boxes ticked, then the logo.
printf 'frames 2\ntap 360 690\nframes 2\ntap 360 50\nframes 2\n' >"$work/terms.txt"
cat >"$script" <<'SCRIPT'
frames 30
wait 2.6
# the day's reward popup: its get button
tap 363 366
wait 0.3
shot menu.png
tap 361 1129
wait 0.4
shot shop.png
key back
wait 0.3
tap 677 1128
wait 0.6
shot options.png
key back
wait 0.6
tap 43 1130
wait 0.5
shot quit.png
key back
wait 0.3
# easy, stage 1, solved
tap 148 656
wait 0.3
tap 126 932
wait 0.3
solve
wait 1.5
shot result.png
SCRIPT
cat "$work/terms.txt" "$script" >"$work/screens_ko.txt"
for lang in $(seq 0 15); do
    run=$script
    [ "$lang" = 1 ] && run=$work/screens_ko.txt
    "$exe" --headless --script "$run" --out "$work/$lang" --data "$work/$lang/data" --assets "$top/assets" \
        --seed 1 --date 2026-12-22 --lang "$lang" --country US >/dev/null 2>&1 || echo "language $lang: exit $?" >&2
done
mkdir -p "$out"
/usr/bin/python3 - "$work" "$out" <<'PY'
import sys
from PIL import Image, ImageDraw
work, out = sys.argv[1], sys.argv[2]
names = ["en", "ko", "ja", "Zh_Hant", "es", "ru", "pt_br", "de", "fr", "Zh_Hans", "it", "th", "id", "vi", "hi", "tr"]
w, h, cols = 360, 640, 4
for screen in ["menu", "shop", "options", "result", "quit"]:
    sheet = Image.new("RGB", (cols * w, 4 * (h + 24)), (24, 28, 34))
    draw = ImageDraw.Draw(sheet)
    for i, code in enumerate(names):
        x, y = (i % cols) * w, (i // cols) * (h + 24)
        draw.text((x + 8, y + 6), f"{i} {code}", fill=(230, 230, 230))
        try:
            shot = Image.open(f"{work}/{i}/{screen}.png").convert("RGB").resize((w, h), Image.LANCZOS)
            sheet.paste(shot, (x, y + 24))
        except OSError:
            draw.text((x + 8, y + 40), "no shot", fill=(255, 90, 90))
    sheet.save(f"{out}/{screen}.png", optimize=True)
    print(f"{out}/{screen}.png")
PY
