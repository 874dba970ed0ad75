#!/usr/bin/env bash
# Fuzzes the readers with libFuzzer in the ASan + UBSan fuzz build, then keeps
# in tests/fuzz/corpus/<target> the new inputs that reach code the corpus did not.
#   scripts/fuzz.sh [--minutes N] [--jobs J] [--build DIR] [TARGET...]
# --minutes  how long each target runs (default 30)
# --jobs     how many targets run at once (default 1)
# --build    the fuzz build folder (default build-fuzz; configured here with clang)
# TARGET     durations, timer_data, ... (default: every target in tests/fuzz)
# Prints one line per target; ends non-zero when a target crashed, leaked or
# hung. A finding's input is kept as <build>/fuzz-runs/<target>/crash-*.
set -uo pipefail
cd "$(dirname "$0")/.."

minutes=30
jobs=1
build=build-fuzz
targets=()
usage_line="scripts/fuzz.sh [--minutes N] [--jobs J] [--build DIR] [TARGET...]"
source scripts/lib/options.sh
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) value "$1" "a whole number above 0" '^[1-9][0-9]*$' "${@:2:1}"; minutes=$2; shift 2 ;;
    --jobs) value "$1" "a whole number above 0" '^[1-9][0-9]*$' "${@:2:1}"; jobs=$2; shift 2 ;;
    --build) value "$1" "a folder" '.' "${@:2:1}"; build=$2; shift 2 ;;
    -*) usage "unknown option '$1'" ;;
    *) targets+=("$1"); shift ;;
  esac
done
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    targets+=("$name")
  done
fi

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DTAVIK_FUZZ=ON -DTAVIK_SANITIZE=address,undefined \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null || exit 1
cmake --build "$build" --target "${targets[@]/%/_fuzzer}" >/dev/null || exit 1

runs="$build/fuzz-runs"
# One target: a run of the given minutes over a scratch corpus seeded by the kept
# one, then a merge that adds to the kept corpus only what covers something new.
fuzz_one() {
  local target=$1
  local dir="$runs/$target"
  local fuzzer="$build/tests/fuzz/${target}_fuzzer"
  rm -rf "$dir" && mkdir -p "$dir/new"
  "$fuzzer" -max_total_time=$((minutes * 60)) -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/" "$dir/new" "tests/fuzz/corpus/$target" \
    >"$dir/log.txt" 2>&1
  local status=$?
  "$fuzzer" -merge=1 "tests/fuzz/corpus/$target" "$dir/new" >"$dir/merge.txt" 2>&1
  local runs_done edges added
  runs_done=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log.txt")
  edges=$(grep -oE 'cov: [0-9]+' "$dir/log.txt" | tail -1 | cut -d' ' -f2)
  added=$(grep -oE 'MERGE-OUTER: [0-9]+ new files' "$dir/merge.txt" | cut -d' ' -f2)
  local verdict="clean"
  if [ "$status" -ne 0 ]; then verdict="FOUND (exit $status): $(ls "$dir" | grep -E '^(crash|leak|timeout|oom)-' | head -1)"; fi
  printf '%-14s %3d min  %12s runs  %5s edges  %3s inputs added  %s\n' \
    "$target" "$minutes" "${runs_done:-?}" "${edges:-?}" "${added:-0}" "$verdict"
  echo "$status" >"$dir/status"
}

for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  fuzz_one "$target" &
done
wait
failed=0
for target in "${targets[@]}"; do
  [ "$(cat "$runs/$target/status" 2>/dev/null)" = 0 ] || failed=1
done
exit $failed
