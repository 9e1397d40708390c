#!/usr/bin/env bash
# Makes the application icon from the shipped bus picture: packaging/icons/scalable/APP_ID.svg and a PNG at each
# hicolor size in packaging/icons/NxN/. Needs rsvg-convert (Debian's librsvg2-bin), installed here when missing.
# The output is committed, so building and installing the game needs none of this.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
app_id=org.trottaway.Trottaway
sizes=(16 22 24 32 48 64 128 256 512)
"$root/scripts/install-packages.sh" librsvg2-bin python3

out="$root/packaging/icons"
mkdir -p "$out/scalable"
# A sky-blue rounded tile, a road of three cells, and the bus (its own 256-unit picture, scaled) on top.
python3 - "$root/resources/art/world/Bus1.svg" "$out/scalable/$app_id.svg" <<'PY'
import re, sys
bus = open(sys.argv[1], encoding="utf-8").read()
inner = re.sub(r"^\s*<svg[^>]*>", "", bus, count=1)
inner = re.sub(r"</svg>\s*$", "", inner)
icon = (
    '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
    '<defs><linearGradient id="tile" x1="0%" y1="0%" x2="0%" y2="100%">'
    '<stop offset="0" stop-color="#6fd0ff"/><stop offset="1" stop-color="#d3f2c4"/></linearGradient></defs>'
    '<rect x="8" y="8" width="240" height="240" rx="48" ry="48" fill="url(#tile)" stroke="#3b2f4a" stroke-width="6"/>'
    '<path d="M 40 196 H 216" stroke="#fffbf2" stroke-width="34" stroke-linecap="round"/>'
    '<path d="M 40 196 H 216" stroke="#3b2f4a" stroke-width="4" stroke-dasharray="14 16" stroke-linecap="round"/>'
    '<svg x="20" y="18" width="216" height="216" viewBox="0 0 256 256">' + inner + '</svg>'
    '</svg>\n'
)
open(sys.argv[2], "w", encoding="utf-8").write(icon)
PY
for s in "${sizes[@]}"; do
  mkdir -p "$out/${s}x${s}"
  rsvg-convert -w "$s" -h "$s" "$out/scalable/$app_id.svg" -o "$out/${s}x${s}/$app_id.png"
done
# The window's own icon, a resource the game loads when it opens its window.
mkdir -p "$root/resources/art/app"
cp "$out/128x128/$app_id.png" "$root/resources/art/app/AppIcon.png"
echo "icons written to packaging/icons for sizes ${sizes[*]} and scalable, and resources/art/app/AppIcon.png"
