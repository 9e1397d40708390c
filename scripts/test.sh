#!/usr/bin/env bash
# Sets up, checks the C++ files' format, builds and runs every test: first the release build, then the browser build (preset web) in
# chromium, firefox-esr and WebKit, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer
# (preset asan), then every fuzz target for a few seconds (preset fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
# The browser build's set-up (emscripten, chromium, the SDL libraries built once into build/web-deps) is mostly
# one-core configure steps and downloads: it runs beside the release build.
mkdir -p build
scripts/setup-web.sh >build/setup-web.log 2>&1 &
web_setup=$!
cmake --preset release -DTW_WERROR=ON >/dev/null
cmake --build --preset release -j "$(nproc)"
ctest --preset release
# The Debian packages as a packager builds them, from the release tarball (dh builds no tests: they just ran).
scripts/debian-build.sh
wait "$web_setup" || { cat build/setup-web.log >&2; exit 1; }
# The game in the browser: the web preset and its browser tests (the phone flow in all three engines).
cmake --preset web >/dev/null
cmake --build --preset web
ctest --preset web
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan
scripts/fuzz.sh 5
