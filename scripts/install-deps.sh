#!/usr/bin/env bash
# Installs the Debian packages Tavik needs to build, test and run, only when one
# is missing, so a second run never touches apt. Sourced by run.sh and test.sh;
# scripts/screenshots.sh installs its own extra list as well.
set -euo pipefail

TAVIK_PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # the graph window's "Save picture..." as an SVG drawing
  qt6-svg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # clang with its runtime for the sanitizers and libFuzzer; llvm for symbolized reports
  clang-14 libclang-rt-14-dev llvm-14
  # Liberation Mono stands in for "Courier New", Liberation Sans Narrow for narrow labels
  fonts-liberation fonts-liberation2 fontconfig
  # a decimal-comma locale for the tests that prove numbers ignore the locale
  locales-all
  # LIRC's own tools (irsimreceive, irsimsend, pronto2lirc) for the peer tests of the IR exports
  lirc
  # the kernel IR tools (ir-ctl, ir-keytable) for the peer tests of the named codes and keymaps;
  # the kernel's header of key names, from which the keymap writer takes its list
  v4l-utils ir-keytable linux-libc-dev
  # a virtual display for running the windows without a desktop
  xvfb xauth
  # the icon's PNG sizes from its SVG; the Debian package and its test
  librsvg2-bin dpkg-dev file desktop-file-utils
)

# Only scripts/screenshots.sh needs these: it types and clicks into the windows
# (xdotool) and takes their pictures (ImageMagick's import and convert).
# shellcheck disable=SC2034  # read by scripts/screenshots.sh
TAVIK_SCREENSHOT_PACKAGES=(xdotool imagemagick)

# Both functions take the packages to check; without any, TAVIK_PACKAGES.
tavik_missing_packages() {
  local package
  [ $# -gt 0 ] || set -- "${TAVIK_PACKAGES[@]}"
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      echo "$package"
    fi
  done
}

tavik_install_deps() {
  local missing
  missing=$(tavik_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing missing packages:" $missing
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  # shellcheck disable=SC2086
  $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
}
