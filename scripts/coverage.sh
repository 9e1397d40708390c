#!/usr/bin/env bash
# Builds the tests with coverage (preset coverage), runs them, and writes which lines and branches of src/ they
# run: build/coverage/report/index.html file by file, and a summary per file on standard output. No threshold:
# the report shows where tests are missing.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-6}"
cmake --preset coverage
cmake --build --preset coverage -j "$jobs"
# Counts from an earlier run would add up with this one's.
find build/coverage -name '*.gcda' -delete
ctest --preset coverage -j "$jobs" || echo "coverage: some tests failed; the report covers the run as it went"
mkdir -p build/coverage/report
gcovr --root . --filter 'src/' --object-directory build/coverage -j "$jobs" \
  --exclude-unreachable-branches --exclude-throw-branches \
  --html-details build/coverage/report/index.html --print-summary --txt build/coverage/report/summary.txt
cat build/coverage/report/summary.txt
