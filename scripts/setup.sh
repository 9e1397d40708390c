#!/usr/bin/env bash
# Installs every build, run and test dependency from Debian's packages.
set -euo pipefail
"$(dirname "$0")/install-packages.sh" \
  build-essential cmake pkg-config \
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev \
  librsvg2-2 \
  nlohmann-json3-dev libcli11-dev \
  libgtest-dev libgmock-dev googletest libbenchmark-dev \
  xvfb xauth xdotool x11-utils \
  clang libclang-rt-dev \
  dpkg-dev desktop-file-utils appstream lintian
