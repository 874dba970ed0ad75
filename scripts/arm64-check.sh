#!/usr/bin/env bash
# Builds Tavik for 64-bit ARM Linux with Debian's cross compiler and runs its
# tests here under qemu-user: the decoder there computes in the software
# extended type, so this shows that it gives the same results as on x86.
#   scripts/arm64-check.sh            build and test everything in build-arm64
#   scripts/arm64-check.sh --core     only the Qt-free core's tests and tavik-decode's
#   scripts/arm64-check.sh --install  only install the cross tools, then stop
# Installs what is missing first: the arm64 architecture in dpkg, the cross
# compiler, qemu-user and the arm64 libraries (GoogleTest, Qt 6).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/install-deps.sh

mode=all
case "${1:-}" in
  --core) mode=core ;;
  --install) mode=install ;;
  "") ;;
  *) echo "usage: $0 [--core | --install]" >&2; exit 2 ;;
esac

TAVIK_ARM64_PACKAGES=(
  g++-aarch64-linux-gnu qemu-user
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64
  qt6-base-dev:arm64 qt6-svg-dev:arm64 libgl-dev:arm64
)

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "Adding the arm64 architecture to dpkg"
  [ "$(id -u)" -ne 0 ] && sudo=sudo || sudo=""
  $sudo dpkg --add-architecture arm64
  $sudo apt-get update -qq
fi
tavik_install_deps
tavik_install_deps "${TAVIK_ARM64_PACKAGES[@]}"
[ "$mode" = install ] && exit 0

export QT_QPA_PLATFORM=offscreen
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
dir=build-arm64
runner=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
# Under qemu-user a child that a test forks and turns into another user
# (tests/support/ordinary_user.h) spins for ever; those two tests run on x86 only.
under_qemu_hangs=ReplaceRegularFile.RefusesAFileTheUserMayNotWrite:TavikDecode.SaveRefusesAReadOnlyFileAndFollowsTheUmask
start=$SECONDS
cmake -S . -B "$dir" -G Ninja --toolchain cmake/aarch64-linux-gnu.cmake -DTAVIK_BUILD_BENCH=OFF >/dev/null
if [ "$mode" = core ]; then
  core_tests=(base_tests decode_core_tests tavik_decode_tests)
  cmake --build "$dir" --target "${core_tests[@]}" tavik-decode
  echo "built in $((SECONDS - start)) s"
  for test in "${core_tests[@]}"; do
    (cd "$dir/tests" && "${runner[@]}" "./$test" --gtest_brief=1 --gtest_filter="-$under_qemu_hangs")
  done
else
  cmake --build "$dir"
  echo "built in $((SECONDS - start)) s"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" -E "^(${under_qemu_hangs//:/|})\$"
fi
echo "built and tested in $((SECONDS - start)) s"
