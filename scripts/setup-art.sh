#!/usr/bin/env bash
# Installs what the art, font and sound generators in scripts/make_* need (Debian packages).
# The game's build does not need any of it: the generated files are committed.
set -euo pipefail
packages=(
  python3 python3-pil fonttools python3-fonttools fonts-noto-cjk
  libsdl2-2.0-0 libsdl2-image-2.0-0
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
