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
jobs=$(nproc)

build_and_test() {
  local dir=$1; shift
  local label=$1; shift
  echo "=== $dir ==="
  cmake -S . -B "$dir" -G Ninja -DTAVIK_BUILD_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir"
  if [ -n "$label" ]; then
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L "$label"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  fi
}

build_and_test build "" -DTAVIK_BUILD_BENCH=ON
if [ "$quick" -eq 0 ]; then
  build_and_test build-asan "" -DTAVIK_SANITIZE=address,undefined \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
  build_and_test build-tsan threads -DTAVIK_SANITIZE=thread \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
fi
