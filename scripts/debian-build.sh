#!/usr/bin/env bash
# Builds the Debian packages as a packager would: the upstream tarball of the working tree's tracked files
# (scripts/release.sh --tarball --worktree), unpacked, then `dpkg-buildpackage -us -uc -b` in it; then
# `lintian --pedantic` on both packages must print nothing, and where build/release has been built, they must
# hold the same files with the same modes as the packages cpack makes there (Debian's changelog aside). The
# packages are left in OUT (default build/debian). JOBS (default: every core) sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/debian}")
rm -rf "$out"
mkdir -p "$out"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  tarball=$(scripts/release.sh --tarball --worktree --out "$out")
  tar -xJf "$tarball" -C "$out"
  source_dir=${tarball%.tar.xz}
else
  # A tree that is no git checkout (itself unpacked from a tarball): a copy of it without its build folder.
  source_dir="$out/trottaway"
  mkdir -p "$source_dir"
  tar -c --exclude=./build . | tar -x -C "$source_dir"
fi
log="$out/dpkg-buildpackage.log"
if ! (cd "$source_dir" &&
      DEB_BUILD_OPTIONS="nocheck parallel=${JOBS:-$(nproc)}" dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
  tail -30 "$log" >&2
  echo "debian-build.sh: dpkg-buildpackage failed (the whole log is in $log)" >&2
  exit 1
fi
debs=("$out"/trottaway_*.deb "$out"/trottaway-tools-data_*.deb)
for deb in "${debs[@]}"; do
  [[ -f $deb ]] || { echo "debian-build.sh: dpkg-buildpackage made no $deb" >&2; exit 1; }
done
# lintian's own remark when it runs as root (as in CI) is no note on the packages.
report=$(lintian --pedantic "${debs[@]}" 2>&1 | grep -vx 'running with root privileges is not recommended!') || true
if [[ -n $report ]]; then
  echo "$report" >&2
  echo "debian-build.sh: lintian --pedantic has notes on the packages" >&2
  exit 1
fi
if [[ -f build/release/CPackConfig.cmake ]]; then
  (cd build/release && cpack -G DEB -B "$out/cpack") >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; exit 1; }
  # Mode and path of every entry but the top folder and Debian's changelog.
  listing() { dpkg-deb -c "$1" | awk '$6 != "./" && $6 !~ /changelog\.Debian\.gz$/ {print $1, $6}' | sort -k2; }
  for deb in "${debs[@]}"; do
    name=$(basename "$deb" | cut -d_ -f1)
    if ! diff <(listing "$deb") <(listing "$out"/cpack/"${name}"_*.deb) >&2; then
      echo "debian-build.sh: $name from dpkg-buildpackage (<) and from cpack (>) hold different files" >&2
      exit 1
    fi
  done
fi
echo "debian-build.sh: built and lintian-clean: ${debs[*]##*/}"
