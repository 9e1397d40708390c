#!/usr/bin/env bash
# Sets up, builds and runs every test: first the release build, then the same tests under AddressSanitizer
# and UndefinedBehaviorSanitizer (preset asan), then every fuzz target for a few seconds (preset fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
ctest --preset release
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
ctest --preset asan
scripts/fuzz.sh 5
