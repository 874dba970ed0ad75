#!/usr/bin/env bash
# Runs the threaded tests (CTest label "threads") again and again under
# ThreadSanitizer, to show that no run reports a race: a race that shows once in
# many runs fails a fresh test.sh just as surely.
#   scripts/tsan-repeat.sh [RUNS]   (20 runs when not given)
# Builds build-tsan first. Every run's output goes to build-tsan/tsan-repeat/run-N.log;
# a run fails on a failed test or on any sanitizer report in its output.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-20}
dir=build-tsan
logs=$dir/tsan-repeat

export QT_QPA_PLATFORM=offscreen
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# A report also makes the test's process fail, whatever its assertions say.
export TSAN_OPTIONS="${TSAN_OPTIONS:-} exitcode=66"

cmake -S . -B "$dir" -G Ninja -DTAVIK_BUILD_BENCH=OFF -DTAVIK_SANITIZE=thread \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$dir"
mkdir -p "$logs"
rm -f "$logs"/run-*.log

passed=0
failed=0
start=$SECONDS
for run in $(seq "$runs"); do
  log=$logs/run-$run.log
  run_start=$SECONDS
  if ctest --test-dir "$dir" -L threads -j "$(nproc)" --output-on-failure >"$log" 2>&1 &&
    ! grep -q "WARNING: ThreadSanitizer" "$log"; then
    passed=$((passed + 1))
    echo "run $run: passed ($((SECONDS - run_start)) s)"
  else
    failed=$((failed + 1))
    echo "run $run: FAILED ($((SECONDS - run_start)) s), see $log"
    grep -m 5 -E "WARNING: ThreadSanitizer|Failed|\*\*\*" "$log" || true
  fi
done
echo "$runs runs in $((SECONDS - start)) s"
echo "tsan-repeat: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
