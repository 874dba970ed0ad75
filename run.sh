#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavik.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/install-deps.sh
tavik_install_deps

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found. Tavik is a desktop program; start it on a virtual display with:" >&2
  echo "  xvfb-run -s '-screen 0 1280x1024x24' ./run.sh" >&2
  exit 1
fi

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tavik
exec build/bin/tavik
