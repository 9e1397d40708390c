#!/usr/bin/env bash
# Makes a release, or only the upstream tarball of one.
#
#   scripts/release.sh VERSION    checks that the tree is clean and the release tests pass, sets VERSION in
#                                 project(), names the notes under "## Next" in NEWS.md after it, adds the Debian
#                                 changelog entry, commits, tags vVERSION and makes build/trottaway-VERSION.tar.xz
#                                 (JOBS, default every core, sets the parallel jobs of the build and tests)
#   scripts/release.sh --tarball [--worktree] [--out DIR]
#                                 only the tarball of the version in CMakeLists.txt, from HEAD (with --worktree,
#                                 from the tracked files as they are in the working tree), in DIR (default build/)
#
# The tarball is `git archive` of the commit: the tracked sources, resources and documents under
# trottaway-VERSION/, no build tree and no package. The same commit always gives the same bytes: the files carry
# the commit's time and fixed modes, and xz runs on one thread.
set -euo pipefail
cd "$(dirname "$0")/.."

die() {
  echo "release.sh: $*" >&2
  exit 1
}

project_version() {
  sed -n 's/^project(trottaway VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt
}

# make_tarball TREE-ISH DIR: writes DIR/trottaway-VERSION.tar.xz and prints its path.
make_tarball() {
  local tree=$1 out=$2 version
  version=$(project_version)
  [[ -n $version ]] || die "no version in project() of CMakeLists.txt"
  mkdir -p "$out"
  local tarball="$out/trottaway-$version.tar.xz"
  git -c tar.umask=022 archive --format=tar --prefix="trottaway-$version/" "$tree" | xz -6 -T1 -c >"$tarball.part"
  mv "$tarball.part" "$tarball"
  echo "$tarball"
}

if [[ ${1:-} == --tarball ]]; then
  shift
  tree=HEAD
  out=build
  while [[ $# -gt 0 ]]; do
    case $1 in
      --worktree) tree=$(git stash create) && tree=${tree:-HEAD} ;;
      --out) out=${2:?--out needs a folder}; shift ;;
      *) die "unknown option $1 (use --worktree or --out DIR)" ;;
    esac
    shift
  done
  make_tarball "$tree" "$out"
  exit 0
fi

version=${1:-}
[[ $# -eq 1 && $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || die "usage: scripts/release.sh VERSION (such as 0.2.0), or --tarball"
current=$(project_version)
if [[ $(printf '%s\n%s\n' "$current" "$version" | sort -V | tail -1) != "$version" || $current == "$version" ]]; then
  die "$version does not come after the current version $current"
fi
[[ -z $(git status --porcelain) ]] || die "the tree has changes that are not committed: commit or stash them first"
grep -q '^## Next$' NEWS.md || die "NEWS.md has no \"## Next\" section: write the release notes under it first"
notes=$(awk '/^## Next$/ {on=1; next} /^## / {on=0} on && /^- /' NEWS.md)
[[ -n $notes ]] || die "the \"## Next\" section of NEWS.md has no \"- \" item: write the release notes first"

echo "release.sh: building and testing the release build"
jobs=${JOBS:-$(nproc)}
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" >build/release-build.log 2>&1 || { tail -20 build/release-build.log >&2; die "the build failed"; }
ctest --preset release -j "$jobs" >build/release-tests.log 2>&1 || { grep -E 'Failed|\*\*\*' build/release-tests.log >&2; die "tests failed (build/release-tests.log)"; }

today=$(date -u +%F)
sed -i "s/^project(trottaway VERSION $current /project(trottaway VERSION $version /" CMakeLists.txt
sed -i "s/^## Next\$/## $version ($today)/" NEWS.md
maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
changelog=$(mktemp)
{
  printf 'trottaway (%s-1) unstable; urgency=medium\n\n  * New upstream release %s.\n\n -- %s  %s\n\n' \
    "$version" "$version" "$maintainer" "$(date -u -R)"
  cat debian/changelog
} >"$changelog"
cat "$changelog" >debian/changelog
rm "$changelog"
[[ $(project_version) == "$version" ]] || die "could not set the version in CMakeLists.txt"
git commit -q -m "Release $version" CMakeLists.txt NEWS.md debian/changelog
git tag -a "v$version" -m "Trottaway $version"
tarball=$(make_tarball HEAD build)
# The build folder made again with the new version, which the program, manual page and metainfo now carry.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target trottaway trottaway-sdl trottaway_documents >>build/release-build.log 2>&1 ||
  die "the build with $version failed"
echo "release.sh: released $version (tag v$version): $tarball; build/release/trottaway --version: $(build/release/trottaway --version)"
