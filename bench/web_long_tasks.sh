#!/usr/bin/env bash
# The longest task while the game opens a pack, a level and Continue, with the CPU throttled 4x in headless
# chromium; builds the web preset first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
node bench/web_long_tasks.mjs build/web/site
