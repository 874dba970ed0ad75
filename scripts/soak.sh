#!/usr/bin/env bash
# The soak run: Tavik's main window (offscreen) driven at random against a
# misbehaving simulated device, under ThreadSanitizer and then under
# AddressSanitizer + UndefinedBehaviorSanitizer.
#   scripts/soak.sh [--minutes N] [--build DIR] [--seed S]
# --minutes  how long each run lasts (default 10)
# --build    run in this build folder only (configured here with -DTAVIK_SOAK=ON,
#            its other settings kept); without it build-tsan and build-asan are
#            configured as test.sh configures them, and both run
# --seed     repeat a run; each run prints the seed it used
# Ends non-zero when a run fails, crashes, hangs or a sanitizer reports anything.
set -uo pipefail
cd "$(dirname "$0")/.."

minutes=10
build=""
seed=()
usage_line="scripts/soak.sh [--minutes N] [--build DIR] [--seed S]"
source scripts/lib/options.sh
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) value "$1" "a number of minutes above 0" '^([0-9]+(\.[0-9]*)?|\.[0-9]+)$' "${@:2:1}"
      awk -v m="$2" 'BEGIN { exit !(m > 0) }' || usage "$1 takes a number of minutes above 0, not '$2'"
      minutes=$2; shift 2 ;;
    --build) value "$1" "a folder" '.' "${@:2:1}"; build=$2; shift 2 ;;
    --seed) value "$1" "a whole number" '^[0-9]{1,10}$' "${@:2:1}"; seed=(--seed "$2"); shift 2 ;;
    *) usage "unknown option '$1'" ;;
  esac
done

export QT_QPA_PLATFORM=offscreen
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# Every report is counted: ThreadSanitizer goes on after one, the others stop.
# Qt is not built with ThreadSanitizer: its thread pool (big image conversions)
# hands memory between its own threads under locks the sanitizer cannot see, so
# memory functions called from inside Qt are not checked; our own code still is.
export TSAN_OPTIONS="halt_on_error=0 second_deadlock_stack=1 ignore_noninstrumented_modules=1 ${TSAN_OPTIONS:-}"
export ASAN_OPTIONS="detect_leaks=1 ${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1 ${UBSAN_OPTIONS:-}"

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DTAVIK_SOAK=ON "$@" >/dev/null &&
    cmake --build "$dir" --target tavik_soak
}

failed=0
soak() {
  local dir=$1
  local errors="$dir/soak-stderr.txt"
  echo "=== soak in $dir, $minutes minutes ==="
  "$dir/tests/soak/tavik_soak" --minutes "$minutes" "${seed[@]}" 2> >(tee "$errors" >&2)
  local status=$?
  wait  # for tee
  local reports
  reports=$(grep -cE 'WARNING: ThreadSanitizer|ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:' "$errors")
  echo "sanitizer reports: $reports"
  echo "exit status: $status"
  if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then failed=1; fi
}

if [ -n "$build" ]; then
  configure "$build" || exit 1
  soak "$build"
else
  sanitizer_build=(-DTAVIK_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14)
  configure build-tsan -DTAVIK_SANITIZE=thread "${sanitizer_build[@]}" || exit 1
  configure build-asan -DTAVIK_SANITIZE=address,undefined "${sanitizer_build[@]}" || exit 1
  soak build-tsan
  soak build-asan
fi
exit "$failed"
