#!/usr/bin/env bash
# Builds the browser site twice, from two copies of the source tree under different names and depths, and checks
# that both sites are the same, byte for byte (and that neither names the folder it was built in). Uses the
# browser libraries already built by scripts/setup-web.sh. JOBS (default 4) sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
deps="$(cd build/web-deps/prefix && pwd -P)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copies=("$work/a/trottaway" "$work/b/deeper/another-name")
for copy in "${copies[@]}"; do
  mkdir -p "$copy"
  # The tracked and new files as they are in the working tree now (web/node_modules is not needed to build).
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [[ -e $f ]] && printf '%s\0' "$f"; done |
    xargs -0 cp --parents -P -t "$copy"
  log="$work/build-$(basename "$copy").log"
  if ! { cmake -S "$copy" -B "$copy/build/web" -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
           -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O2 -DBUILD_TESTING=OFF -DTW_WEB_DEPS="$deps" &&
         cmake --build "$copy/build/web" --target web_site -j "${JOBS:-4}"; } >"$log" 2>&1; then
    tail -20 "$log" >&2
    echo "reproducible.sh: the build in $copy failed" >&2
    exit 1
  fi
done
status=0
if diff -r "${copies[0]}/build/web/site" "${copies[1]}/build/web/site"; then
  echo "same: $(find "${copies[0]}/build/web/site" -type f | wc -l) files of the site"
else
  status=1
fi
for copy in "${copies[@]}"; do
  if grep -rlF "$work" "$copy/build/web/site"; then
    echo "the site built in $copy names its folder" >&2
    status=1
  fi
done
exit $status
