#!/usr/bin/env bash
# CPU of the game's still start screen in headless chromium against a blank page and a page looping on
# animation frames, over the same wall time; builds the web preset first.
# bench/web_idle.sh [SECONDS]   (default 20)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
node bench/web_idle.mjs build/web/site "${1:-20}"
