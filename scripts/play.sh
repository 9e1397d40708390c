#!/usr/bin/env bash
# Sets up what playing needs, builds the game alone (no tests, tools' benchmarks or packages) on every core into
# build/play, and starts it in a window; arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --player
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/play -j "$(nproc)" --target trottaway trottaway-sdl
exec build/play/trottaway "$@"
