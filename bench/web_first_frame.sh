#!/usr/bin/env bash
# The browser build's first frame against a bare SDL2 page built with the same libraries, in headless
# chromium on a phone viewport, at full speed and with the CPU throttled 4x; prints both medians and the ratio.
# Builds the web preset first.
# bench/web_first_frame.sh [RUNS]   (default 9)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
node bench/web_first_frame.mjs build/web/site build/web/bench "${1:-9}"
