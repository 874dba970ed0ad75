#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tavik.
#   ./run.sh                        against the device simulator (tavik-devsim); in
#                                   "Dectect IR code" mode it captures an IR code every
#                                   10 seconds, or at once on SIGUSR1
#   ./run.sh --port /dev/ttyUSB0    against a real device on that port
# Tavik reads its settings from the file beside its program file. So that the
# simulator's temporary port is never left where a direct start of build/bin/tavik
# would read it, Tavik runs from a folder of this script's own (build/run.XXXXXX,
# removed on exit): the program is linked there, beside a copy of
# build/bin/tavik.ini (if any) whose "port" key names the chosen port.
set -euo pipefail
cd "$(dirname "$0")"

port=""
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="${2:?--port needs a device path}"; shift 2 ;;
    *) echo "usage: ./run.sh [--port DEVICE]" >&2; exit 2 ;;
  esac
done

source scripts/install-deps.sh
source scripts/simulator.sh
tavik_install_deps

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display found. Tavik is a desktop program; start it on a virtual display with:" >&2
  echo "  xvfb-run -s '-screen 0 1280x1024x24' ./run.sh" >&2
  exit 1
fi

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tavik tavik-devsim

run_dir=""
remove_run_dir() {
  if [ -n "$run_dir" ]; then rm -rf "$run_dir"; fi
}

# Sets key=value in section [init] of the settings file, keeping everything else.
set_init_key() {
  local key=$1 value=$2 tmp
  tmp=$(mktemp)
  [ -f "$settings" ] || : > "$settings"
  awk -v key="$key" -v value="$value" '
    BEGIN { done = 0; in_init = 0 }
    /^[ \t]*\[/ {
      if (in_init && !done) { print key "=" value; done = 1 }
      in_init = (tolower($0) ~ /^[ \t]*\[init\][ \t]*$/)
    }
    in_init && !done && tolower($0) ~ "^[ \t]*" tolower(key) "[ \t]*=" { print key "=" value; done = 1; next }
    { print }
    END {
      if (!done) { if (!in_init) print "[init]"; print key "=" value }
    }' "$settings" > "$tmp"
  mv "$tmp" "$settings"
}

sim_pid=""
stop_simulator() {
  if [ -n "$sim_pid" ]; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
}
trap 'stop_simulator; remove_run_dir' EXIT
# An interrupt or a kill of this script ends the simulator too.
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -z "$port" ]; then
  sim_out=$(mktemp)
  tavik_start_simulator "$sim_out" - --ir-every 10
  rm -f "$sim_out"
  if [ -z "$port" ]; then
    echo "run.sh: the device simulator did not start" >&2
    exit 1
  fi
  echo "run.sh: device simulator on $port"
  echo "run.sh: switch on IR > Dectect IR code and the simulated device captures an IR code every"
  echo "run.sh: 10 seconds; 'kill -USR1 $sim_pid' makes it capture one at once"
fi

# The run folder of an earlier run that was killed holds a port that is gone by now.
for old in build/run.*; do
  [ -d "$old" ] || continue
  old_pid=$(cat "$old/pid" 2>/dev/null || true)
  if [ -z "$old_pid" ] || ! kill -0 "$old_pid" 2>/dev/null; then rm -rf "$old"; fi
done
# Earlier versions of this script left the simulator's port in the build's own
# settings file; a pseudo-terminal's number is never a lasting port.
if [ -f build/bin/tavik.ini ] &&
  grep -qiE '^[[:space:]]*port[[:space:]]*=[[:space:]]*/dev/pts/' build/bin/tavik.ini; then
  sed -i -E '/^[[:space:]]*[Pp][Oo][Rr][Tt][[:space:]]*=[[:space:]]*\/dev\/pts\//d' build/bin/tavik.ini
  echo "run.sh: removed a temporary /dev/pts port from build/bin/tavik.ini"
fi
run_dir=$(mktemp -d build/run.XXXXXX)
echo $$ > "$run_dir/pid"
settings="$run_dir/tavik.ini"
# A hard link costs nothing; another file system gets a copy.
ln build/bin/tavik "$run_dir/tavik" 2>/dev/null || cp build/bin/tavik "$run_dir/tavik"
if [ -f build/bin/tavik.ini ]; then cp build/bin/tavik.ini "$settings"; fi
set_init_key port "$port"
"$run_dir/tavik"
