#!/usr/bin/env bash
# Installs the Debian packages named as arguments that are not installed yet: as root directly, otherwise
# through sudo; where neither is at hand it says what to run as root instead (TW_SETUP_COMMAND, the script that
# asked, else the apt-get line).
set -euo pipefail
missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "These Debian packages are missing: ${missing[*]}." >&2
    echo "There is no sudo here: run as root: su -c '${TW_SETUP_COMMAND:-apt-get install ${missing[*]}}'" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
