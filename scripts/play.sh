#!/usr/bin/env bash
# Sets up, builds a release build and starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j 2
exec build/release/trottaway "$@"
