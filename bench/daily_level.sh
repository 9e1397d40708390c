#!/usr/bin/env bash
# Time to a ready daily level on the desktop: every 6x6 date of 2027 (Saturdays and Sundays) made from its date
# and proven unique, one at a time on one thread, with the mean, the worst, and the mean against the packs'
# checker proving the same levels; then the other sizes, the endless levels and the shipped keys built once;
# then, with --web, the same 6x6 dates in the browser build with the CPU throttled 4x (builds the web preset).
# bench/daily_level.sh [BUILD_DIR] [--web]   (default build/release, built first)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build=build/release
web=false
for arg in "$@"; do
  if [ "$arg" = --web ]; then web=true; else build="$arg"; fi
done
cmake --build "$build" --target bench_daily >/dev/null
"$build/bench_daily" --benchmark_counters_tabular=true --benchmark_filter='BM_DailyLevel/6' 2>/dev/null |
  awk '/BM_DailyLevel/ { printf "6x6 daily level, dates of 2027: mean %s ms, worst %s ms; the checker'"'"'s proof of the same levels %s us, the mean %s times that\n", $2, $8, $7, $9 }'
"$build/bench_daily" --benchmark_counters_tabular=true --benchmark_filter='BM_DailyLevel/[45]|BM_EndlessLevel|BM_ShippedLevels' 2>/dev/null |
  grep -E '^(Benchmark|BM_)'
if $web; then
  cmake --preset web >/dev/null
  cmake --build --preset web >/dev/null
  node bench/web_daily_level.mjs build/web/site 4
fi
