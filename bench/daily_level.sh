#!/usr/bin/env bash
# Time to a ready daily level on the desktop: every 6x6 date of 2027 (Saturdays and Sundays) made from its date
# and proven unique, one at a time on one thread, with the mean, the worst, and the mean against the packs'
# checker proving the same levels; then the other sizes, the endless levels and the shipped keys built once.
# bench/daily_level.sh [BUILD_DIR]   (default build/release, built first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="${1:-build/release}"
cmake --build "$build" --target bench_daily >/dev/null
"$build/bench_daily" --benchmark_counters_tabular=true --benchmark_filter='BM_DailyLevel/6' 2>/dev/null |
  awk '/BM_DailyLevel/ { printf "6x6 daily level, dates of 2027: mean %s ms, worst %s ms; the checker'"'"'s proof of the same levels %s us, the mean %s times that\n", $2, $8, $7, $9 }'
"$build/bench_daily" --benchmark_counters_tabular=true --benchmark_filter='BM_DailyLevel/[45]|BM_EndlessLevel|BM_ShippedLevels' 2>/dev/null |
  grep -E '^(Benchmark|BM_)'
