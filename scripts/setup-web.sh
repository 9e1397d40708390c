#!/usr/bin/env bash
# Sets up the browser build: Debian's emscripten, the three browser engines the tests drive (chromium,
# firefox-esr, and WebKitGTK's MiniBrowser through webkit2gtk-driver, the last two under Xvfb), then SDL2, SDL2_image, SDL2_ttf, freetype and
# SDL2_mixer from Debian's source packages, built once as static wasm libraries into build/web-deps/prefix,
# and puppeteer-core for the browser tests from web/package-lock.json. A rerun with nothing changed only checks.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
deps="${TW_WEB_DEPS_DIR:-$root/build/web-deps}"
prefix="$deps/prefix"
jobs="${TW_WEB_JOBS:-6}"

"$root/scripts/install-packages.sh" emscripten chromium firefox-esr webkit2gtk-driver xvfb xauth dpkg-dev nodejs
command -v npm >/dev/null || "$root/scripts/install-packages.sh" npm

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

# True when apt already knows a source index for the running release.
has_deb_src() {
  apt-get indextargets --format '$(CREATED_BY) $(RELEASE)' 2>/dev/null | grep -q "^Sources $codename"
}

# apt-get source needs a deb-src entry for the running release; where there is none, one goes into a file of
# its own, mirroring the archive and keyring that the release's binary entry already uses.
# shellcheck disable=SC1091
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
if [ -z "$codename" ]; then
  echo "setup-web: cannot tell the running release from /etc/os-release" >&2
  exit 1
fi
if ! has_deb_src; then
  src_file=/etc/apt/sources.list.d/trottaway-deb-src.sources
  uri="" keyring=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # The first stanza of type deb whose suites name the release.
    read -r uri keyring < <(awk -v rel="$codename" '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; key = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) types = $i
          if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris); split(uris, u, " "); uris = u[1] }
          if ($i ~ /^Suites:/) suites = " " $i " "
          if ($i ~ /^Signed-By:/) { key = $i; sub(/^Signed-By:[ \t]*/, "", key) }
        }
        if (types ~ /[ \t]deb([ \t]|$)/ && suites ~ (" " rel " ")) { print uris, key; exit }
      }' "$f") || true
    [ -n "$uri" ] && break
  done
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri="$(awk -v rel="$codename" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i == rel) { print $(i - 1); exit } }' \
      /etc/apt/sources.list | sed 's/^\[.*\]$//')"
  fi
  if [ -z "$uri" ]; then
    echo "setup-web: no deb entry for $codename to take a deb-src entry from" >&2
    exit 1
  fi
  {
    echo "Types: deb-src"
    echo "URIs: $uri"
    echo "Suites: $codename"
    echo "Components: main"
    [ -n "$keyring" ] && echo "Signed-By: $keyring"
  } | $sudo_cmd tee "$src_file" >/dev/null
  $sudo_cmd apt-get update -qq
fi

# Building as root, apt-get source would warn that its sandbox user cannot write here; root can.
mkdir -p "$deps/src" "$prefix"
export BINARYEN_CORES="${BINARYEN_CORES:-4}"
# emscripten's own tools need acorn from Debian's node modules when node itself is not Debian's.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Optimised for speed: SDL_image's SVG rasteriser draws every picture of the first screen. The source folder's
# path is mapped away, so the site names no folder of the machine that built it.
common=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_C_FLAGS=-ffile-prefix-map=$deps/src/=" "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$deps/src/=" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
        -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2")

# Waits for every build started in the background; fails when any of them failed.
wait_all() {
  local failed=0
  for job in $(jobs -p); do wait "$job" || failed=1; done
  [ "$failed" -eq 0 ] || exit 1
}

# Fetches source package $1 (once), builds it with the given CMake options and installs it into the prefix.
# The stamp holds the version and options; a rerun with both unchanged skips the package.
build_package() {
  local pkg="$1"; shift
  local version stamp dir
  version="$(apt-cache showsrc "$pkg" | awk '/^Version:/ { print $2; exit }')"
  stamp="$deps/$pkg.stamp"
  local want="$version ${common[*]} $*"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then return; fi
  echo "setup-web: building $pkg $version"
  local upstream="${version%-*}"
  upstream="${upstream#*:}"
  dir="$deps/src/$pkg-$upstream"
  [ -d "$dir" ] || (cd "$deps/src" && apt-get source -qq --only-source "$pkg=$version" >"$deps/$pkg.fetch.log" 2>&1) ||
    { tail -20 "$deps/$pkg.fetch.log"; exit 1; }
  rm -rf "$deps/build/$pkg"
  emcmake cmake -S "$dir" -B "$deps/build/$pkg" "${common[@]}" "$@" >"$deps/$pkg.log" 2>&1 ||
    { tail -30 "$deps/$pkg.log"; exit 1; }
  cmake --build "$deps/build/$pkg" -j "$jobs" >>"$deps/$pkg.log" 2>&1 || { tail -30 "$deps/$pkg.log"; exit 1; }
  cmake --install "$deps/build/$pkg" >>"$deps/$pkg.log" 2>&1 || { tail -30 "$deps/$pkg.log"; exit 1; }
  echo "$want" >"$stamp"
}

# Single-threaded throughout: threads in the browser would need cross-origin isolation on every host. freetype
# and SDL2 build side by side (SDL2's configure step is most of the time), then the three libraries over them.
build_package freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON &
build_package libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF &
wait_all
build_package libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF &
build_package libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_FREETYPE=ON &
build_package libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVE=ON &
wait_all

# puppeteer-core at the version in the lock file; chromium itself is Debian's.
if [ ! -d "$root/web/node_modules/puppeteer-core" ] ||
   [ "$root/web/package-lock.json" -nt "$root/web/node_modules/.package-lock.json" ]; then
  (cd "$root/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
