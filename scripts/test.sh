#!/usr/bin/env bash
# Sets up, builds and runs every test: first the release build, then the browser build (preset web) in
# headless chromium, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer (preset asan),
# then every fuzz target for a few seconds (preset fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
ctest --preset release
# The game in the browser: emscripten and the SDL libraries (built once into build/web-deps), then the web
# preset and its browser tests in headless chromium.
scripts/setup-web.sh
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan
scripts/fuzz.sh 5
