#!/usr/bin/env bash
# Builds the Debian packages twice, from two copies of the source tree under different names and depths, copied
# and built under the umasks 022 and 002, and checks that both builds give the same package files, byte for byte.
# On a difference it shows which files inside differ. JOBS (default 4) sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copies=("$work/a/trottaway" "$work/b/deeper/another-name")
umasks=(022 002)
for i in 0 1; do
  copy=${copies[$i]}
  umask "${umasks[$i]}"
  mkdir -p "$copy"
  # The tracked and new files as they are in the working tree now.
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [[ -e $f ]] && printf '%s\0' "$f"; done |
    xargs -0 cp --parents -P -t "$copy"
  log="$work/build-$(basename "$copy").log"
  if ! { cmake -S "$copy" -B "$copy/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF &&
         cmake --build "$copy/build" -j "${JOBS:-4}" &&
         (cd "$copy/build" && cpack -G DEB -B "$copy/packages"); } >"$log" 2>&1; then
    tail -20 "$log" >&2
    echo "reproducible.sh: the build in $copy failed" >&2
    exit 1
  fi
done
umask 022
status=0
for deb in "${copies[0]}"/packages/*.deb; do
  name=$(basename "$deb")
  other="${copies[1]}/packages/$name"
  if cmp -s "$deb" "$other"; then
    echo "same: $name"
    continue
  fi
  echo "differs: $name"
  status=1
  for side in 0 1; do mkdir -p "$work/x$side" && dpkg-deb -R "${copies[$side]}/packages/$name" "$work/x$side/$name"; done
  diff -rq "$work/x0/$name" "$work/x1/$name" || true
done
exit $status
