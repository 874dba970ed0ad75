#!/usr/bin/env bash
# Starting the device simulator in the background, for run.sh and screenshots.sh.
# Sourced; needs build/bin/tavik-devsim.

# tavik_start_simulator OUT_FILE ERR_FILE [OPTION...]
# Starts tavik-devsim with the options, its output to OUT_FILE and its messages
# to ERR_FILE ("-": this script's standard error), and waits up to 5 s for the port path on its first line. Sets
# sim_pid and port; port stays empty when the simulator did not start.
tavik_start_simulator() {
  local out=$1 err=$2
  shift 2
  if [ "$err" = "-" ]; then
    build/bin/tavik-devsim "$@" > "$out" &
  else
    build/bin/tavik-devsim "$@" > "$out" 2> "$err" &
  fi
  sim_pid=$!
  for _ in $(seq 50); do
    [ -s "$out" ] && break
    sleep 0.1
  done
  port=$(head -n 1 "$out")
}
