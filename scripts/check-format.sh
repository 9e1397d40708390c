#!/usr/bin/env bash
# Fails when a C++ file in src/, tests/, bench/ or fuzz/ is not formatted as .clang-format says, naming each such file;
# with --fix, formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed (scripts/setup.sh)" >&2; exit 2; }
fix=0
[ "${1:-}" = "--fix" ] && fix=1
bad=0
while IFS= read -r -d '' file; do
  if [ "$fix" = 1 ]; then
    clang-format -i "$file"
  elif ! clang-format --dry-run --Werror "$file" >/dev/null 2>&1; then
    echo "not formatted: $file"
    bad=$((bad + 1))
  fi
done < <(git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'bench/*.c' \
  'fuzz/*.cpp' 'fuzz/*.h')
if [ "$bad" -gt 0 ]; then
  echo "check-format: $bad files differ from .clang-format (scripts/check-format.sh --fix formats them)" >&2
  exit 1
fi
