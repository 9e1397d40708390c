#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz) and runs each one for SECONDS (default 60) from its seed corpus in
# fuzz/corpus/<reader>/ (with the dictionary fuzz/<reader>.dict where there is one). New inputs go to build/fuzz/corpus/<reader>/, crashes, hangs and leaks to
# build/fuzz/artifacts/<reader>/. Targets run side by side, FUZZ_JOBS at a time (default: the cores).
# Exit status 1 when any target failed; its log is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || { echo "usage: scripts/fuzz.sh [SECONDS]" >&2; exit 2; }
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

targets=()
for src in fuzz/fuzz_*.cpp; do targets+=("$(basename "$src" .cpp)"); done
jobs="${FUZZ_JOBS:-$(nproc)}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_one() {
  local target="$1" reader="${1#fuzz_}"
  local work="build/fuzz/corpus/$reader" art="build/fuzz/artifacts/$reader"
  mkdir -p "$work" "$art" "fuzz/corpus/$reader"
  # The words of a reader's input, where fuzz/<reader>.dict lists them.
  local dict=()
  [ -f "fuzz/$reader.dict" ] && dict=(-dict="fuzz/$reader.dict")
  # Inputs up to 64 KiB: a whole pack or collection slice; a 10-second limit per input counts as a hang.
  "build/fuzz/$target" "$work" "fuzz/corpus/$reader" -max_total_time="$seconds" -timeout=10 -max_len=65536 \
    -rss_limit_mb=2048 -close_fd_mask=1 -print_final_stats=1 -artifact_prefix="$art/" "${dict[@]}" \
    >"build/fuzz/$target.log" 2>&1
}
export -f run_one
export seconds
mkdir -p build/fuzz
echo "fuzzing ${#targets[@]} targets for ${seconds}s each, $jobs at a time"
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {} && echo "ok      {}" || echo "FAILED  {}"' \
  | tee build/fuzz/summary.txt
failed=0 bad=0
for t in "${targets[@]}"; do
  runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/$t.log" | grep -o '[0-9]*$' || echo "?")
  cov=$(grep -o 'cov: [0-9]*' "build/fuzz/$t.log" | tail -1 || true)
  printf '%-24s %10s runs  %s\n' "$t" "$runs" "$cov"
  if grep -q "^FAILED  $t\$" build/fuzz/summary.txt; then
    failed=1 bad=$((bad + 1))
    echo "---- $t failed; its log (build/fuzz/$t.log) ends:"
    tail -40 "build/fuzz/$t.log"
  fi
done
echo "fuzz: $(( ${#targets[@]} - bad )) passed, $bad failed"
exit "$failed"
