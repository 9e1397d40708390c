#!/usr/bin/env bash
# Regenerates the README's pictures in docs/ with the program itself, headless: the start screen, the level grid,
# a level being drawn and the celebration in English and Japanese, then the road converter and the link player,
# and the browser build's screens when it is built.
# Usage: scripts/screenshots.sh [PROGRAM]   (default build/release/trottaway; build it first)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/trottaway}
[ -x "$bin" ] || { echo "screenshots: $bin is not built (run scripts/test.sh or cmake --build --preset release)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs

# An input script dragging the stored path of a level line from frame FIRST; with STOP, the finger stays down
# after that many cells. Cells are 90 px on the 540x1080 screen, the board centred.
drag_script() {
  python3 - "$1" "$2" "${3:-0}" <<'EOF'
import math, sys
line, first, stop = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
n = math.isqrt(len(line))
cells = sorted((c, i) for i, c in enumerate(line) if c != '#')
f = first
for k, (_, i) in enumerate(cells):
    if stop and k >= stop:
        break
    x = 0.5 - n * 0.5 + i % n
    y = n * 0.5 - 0.5 - i // n
    print(f"at {f} touch {'began' if k == 0 else 'moved'} {270 + x * 90:.1f} {540 - y * 90:.1f}")
    f += 1
if not stop:
    print(f"at {f} touch ended 0 0")
EOF
}

run() { "$bin" --headless --ads off --seed 1 "$@" >/dev/null 2>&1; }

level=$(head -n 1 resources/levels/Corvale_Levels_Easy.txt | tr -d '\r')
for lang in en ja; do
  data="$work/$lang"
  run --lang "$lang" --data-dir "$data" --scene Start --frames 90 --screenshot "docs/start-$lang.png"
  printf 'at 30 click StartButton\nat 60 click PackButton1\n' > "$work/grid.txt"
  run --lang "$lang" --data-dir "$data" --scene Start --input "$work/grid.txt" --frames 120 --screenshot "docs/grid-$lang.png"
  drag_script "$level" 30 20 > "$work/draw.txt"
  echo "at 60 screenshot docs/drawing-$lang.png" >> "$work/draw.txt"
  run --lang "$lang" --data-dir "$data" --scene Game3D --set SelectedPack=3 --input "$work/draw.txt" --frames 62
  drag_script "$level" 30 > "$work/done.txt"
  run --lang "$lang" --data-dir "$data/done" --scene Game3D --set SelectedPack=3 --input "$work/done.txt" --frames 400 \
      --screenshot "docs/celebration-$lang.png"
done

: > "$work/road.txt"
for i in $(seq 1 10); do echo "at $((i * 3)) call RandomMove" >> "$work/road.txt"; done
echo "at 40 call UseLineHint" >> "$work/road.txt"
run --data-dir "$work/road" --scene TransferRawToLevel --set PipeLevel=3 --input "$work/road.txt" --frames 50 \
    --screenshot docs/road-converter.png
run --data-dir "$work/link" --scene CreateLevels --set SelectedLevel=12 --frames 30 --screenshot docs/link-player.png
# The browser build's pictures come from its browser tests on the phone and desktop viewports.
if [ -f build/web/site/trottaway.wasm ]; then
  TW_DOCS=docs node web/tests/phone.test.mjs build/web/site >/dev/null
  TW_DOCS=docs node web/tests/desktop.test.mjs build/web/site >/dev/null
else
  echo "screenshots: no browser build in build/web/site (scripts/web.sh --no-serve); its pictures are left as they are" >&2
fi
ls docs/*.png
