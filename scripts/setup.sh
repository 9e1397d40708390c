#!/usr/bin/env bash
# Installs Debian's packages for this tree. `scripts/setup.sh --player` installs only what building and running
# the game needs (compiler, CMake, pkg-config, SDL2 and its image, mixer and ttf libraries, nlohmann-json, CLI11);
# without it, also every test, packaging and sanitizer tool the tests use.
set -euo pipefail
player=(g++ make cmake pkg-config
        libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev librsvg2-2
        nlohmann-json3-dev libcli11-dev)
developer=(build-essential
           libgtest-dev libgmock-dev googletest libbenchmark-dev
           xvfb xauth xdotool x11-utils
           clang libclang-rt-dev clang-format gcovr
           dpkg-dev debhelper desktop-file-utils appstream lintian)
# What to run as root where there is no sudo: this script again, by its full name.
export TW_SETUP_COMMAND="$(realpath "$0")${1:+ $1}"
case ${1:-} in
  --player) exec "$(dirname "$0")/install-packages.sh" "${player[@]}" ;;
  "") exec "$(dirname "$0")/install-packages.sh" "${player[@]}" "${developer[@]}" ;;
  *) echo "setup.sh: unknown option $1 (use --player, or nothing for every tool)" >&2; exit 2 ;;
esac
