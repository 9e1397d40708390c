#!/usr/bin/env bash
# Runs every batch tool over the shipped resources under AddressSanitizer and UndefinedBehaviorSanitizer
# (preset asan), each with a fresh data folder, and fails on a non-zero exit or any sanitizer report.
# A tool this program does not have yet is skipped with a line. The generators also say whether they made
# the shipped files again.
# Usage: scripts/soak_tools_asan.sh   (TROTTAWAY=path picks an asan-built program; default build/asan/trottaway)
set -uo pipefail
cd "$(dirname "$0")/.."
program="${TROTTAWAY:-build/asan/trottaway}"
if [ -z "${TROTTAWAY:-}" ]; then
  cmake --preset asan >/dev/null && cmake --build --preset asan --target trottaway -j "$(nproc)" >/dev/null ||
    { echo "soak_tools_asan.sh: the asan build failed" >&2; exit 1; }
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
data="$tmp/data"
available="$("$program" tool --help 2>/dev/null | sed -n '/Subcommands:/,$p' | awk 'NR > 1 { print $1 }')"
failed=0 ran=0 skipped=0

# run NAME ARGS...: the tool with a data folder shared along the list (later tools read what earlier ones wrote).
run() {
  local name="$1"
  shift
  if ! grep -qx -- "$name" <<<"$available"; then
    printf '%-24s skipped: this program has no such tool yet\n' "$name"
    skipped=$((skipped + 1))
    return
  fi
  local start end status
  start=$(date +%s.%N)
  "$program" tool "$name" --data-dir "$data" "$@" >"$tmp/$name.out" 2>"$tmp/$name.err" </dev/null
  status=$?
  end=$(date +%s.%N)
  ran=$((ran + 1))
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$tmp/$name.err"; then
    printf '%-24s FAILED (exit %d, %.1f s)\n' "$name" "$status" "$(echo "$end - $start" | bc)"
    grep -m1 -A12 -E 'ERROR: |runtime error:' "$tmp/$name.err" || tail -5 "$tmp/$name.err"
    failed=1
  else
    printf '%-24s ok (%.1f s)\n' "$name" "$(echo "$end - $start" | bc)"
  fi
}

# same_as LABEL SHIPPED MADE: says whether a generator made the shipped files again.
same_as() {
  if diff -rq "$2" "$3" >/dev/null 2>&1; then echo "  $1: the same as the shipped files"
  else echo "  $1: differs from the shipped files"; fi
}

run check-levels --unique resources/levels/*.txt
run make-levels --pack 1 --out "$tmp/levels"
[ -f "$tmp/levels/Corvale_Levels_Practice.txt" ] &&
  same_as "Practice pack" resources/levels/Corvale_Levels_Practice.txt "$tmp/levels/Corvale_Levels_Practice.txt"
run generate-raw
if ls "$data"/RawLevels_6x6_S*.txt >/dev/null 2>&1; then
  mkdir -p "$tmp/raw" && cp resources/road/RawLevels_6x6_S*.txt "$tmp/raw/"
  mkdir -p "$tmp/rawmade" && cp "$data"/RawLevels_6x6_S*.txt "$tmp/rawmade/"
  same_as "6x6 raw paths" "$tmp/raw" "$tmp/rawmade"
fi
run convert-6x6
run convert-4x4
run scan-records
mkdir -p "$tmp/collections"
if ls "$data"/Levels_6x6_S*.txt >/dev/null 2>&1; then
  run make-slide-collections --out "$tmp/collections" "$data"/Levels_6x6_S*.txt
else
  run make-slide-collections --out "$tmp/collections"
fi
run check-links
run count-pairs
run solve-links resources/link/LinkLevels.txt resources/link/LinkLevels7x7.txt resources/link/DunmereLevels9x9.txt
run make-links --out "$tmp/link"
[ -d "$tmp/link" ] && same_as "link collections" resources/link "$tmp/link"
run daily-level --date 2027-01-04 --days 14
run endless-level --pack 4 --number 301 --count 5

echo "tools run under the sanitizers: $ran, skipped: $skipped, failed: $failed"
exit "$failed"
