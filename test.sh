#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest:
# a plain build, then the same tests under AddressSanitizer + UndefinedBehaviorSanitizer,
# then the threaded tests under ThreadSanitizer.
#   ./test.sh           everything
#   ./test.sh --quick   the plain build only (for the edit-compile-test loop)
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
tavik_install_deps

quick=0
[ "${1:-}" = "--quick" ] && quick=1

export QT_QPA_PLATFORM=offscreen
# ccache (when installed) shares results between clones and build folders:
# paths below the checkout are hashed relative to it, not as absolute paths.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
jobs=$(nproc)
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

build_and_test() {
  local dir=$1; shift
  local label=$1; shift
  echo "=== $dir ==="
  cmake -S . -B "$dir" -G Ninja -DTAVIK_BUILD_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir"
  local filter=()
  [ -n "$label" ] && filter=(-L "$label")
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" "${filter[@]}" | tee -a "$summary"
}

build_and_test build "" -DTAVIK_BUILD_BENCH=ON
if [ "$quick" -eq 0 ]; then
  build_and_test build-asan "" -DTAVIK_SANITIZE=address,undefined \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  build_and_test build-tsan threads -DTAVIK_SANITIZE=thread \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
fi

# One closing line over every run above.
awk '/tests passed, [0-9]+ tests failed out of/ { failed += $4; total += $NF }
     END { printf "ctest: %d passed, %d failed\n", total - failed, failed }' "$summary"
