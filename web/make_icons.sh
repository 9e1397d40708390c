#!/usr/bin/env bash
# Makes the site's own icons from the application icon (packaging/icons/scalable): 192 px for the manifest, a
# maskable 512 px one whose art stays inside the round safe zone (the middle 80 %) over a sky-blue square that
# fills the whole picture, and the 180 px apple-touch-icon, opaque since iOS puts black behind transparency.
# Needs rsvg-convert (Debian's librsvg2-bin), installed here when missing. The output (web/icons/) is committed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-packages.sh" librsvg2-bin python3
svg="$root/packaging/icons/scalable/org.trottaway.Trottaway.svg"
out="$root/web/icons"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
rsvg-convert -w 192 -h 192 "$svg" -o "$out/192x192.png"
# The icon (a 256-unit picture) scaled to `share` of a square of sky blue, centred.
python3 - "$svg" "$work" <<'PY'
import re, sys
icon = open(sys.argv[1], encoding="utf-8").read()
inner = re.sub(r"^\s*<svg[^>]*>", "", icon, count=1)
inner = re.sub(r"</svg>\s*$", "", inner)
for name, share in (("maskable", 0.72), ("apple", 0.9)):
    size = 256 * share
    at = (256 - size) / 2
    open(f"{sys.argv[2]}/{name}.svg", "w", encoding="utf-8").write(
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">'
        '<rect width="256" height="256" fill="#6fd0ff"/>'
        f'<svg x="{at:g}" y="{at:g}" width="{size:g}" height="{size:g}" viewBox="0 0 256 256">{inner}</svg></svg>\n')
PY
rsvg-convert -w 512 -h 512 "$work/maskable.svg" -o "$out/maskable-512x512.png"
rsvg-convert -w 180 -h 180 "$work/apple.svg" -o "$out/apple-touch-icon.png"
echo "icons written to web/icons"
