#!/usr/bin/env bash
# Builds the game for the browser (preset web, set up by scripts/setup-web.sh) into build/web/site and serves
# that folder on 127.0.0.1, printing the address. --no-serve only builds; --port N serves on port N (8080).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: scripts/web.sh [--no-serve] [--port N]" >&2; exit 2 ;;
  esac
  shift
done
cd "$root"
scripts/setup-web.sh
cmake --preset web >/dev/null
cmake --build --preset web
echo "Built build/web/site: host it on any static server (.wasm as application/wasm)."
[ "$serve" -eq 1 ] && exec node web/serve.mjs build/web/site "$port"
exit 0
