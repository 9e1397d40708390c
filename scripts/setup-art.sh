#!/usr/bin/env bash
# Installs what the art, font and sound generators in scripts/make_* need (Debian packages).
# The game's build does not need any of it: the generated files are committed.
set -euo pipefail
"$(dirname "$0")/install-packages.sh" python3 python3-pil fonttools python3-fonttools fonts-noto-cjk libsdl2-2.0-0 libsdl2-image-2.0-0
