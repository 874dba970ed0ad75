#!/usr/bin/env bash
# Whole-process speed of tavik-decode, start to exit, on long captures:
#   - 1,000,000 durations as a durations text, as timer data and as mode2 lines,
#     each with the plain summary and with --json (millions of durations a second);
#   - --to lirc of 2,000 and 20,000 inputs that share one file name, each a
#     remote of its own named apart with "_2", "_3"... (linear in the inputs);
#   - a lircd.conf of 1,000 keys read whole, and written back as one remote;
#   - 10,000 NEC frames as mode2, beside LIRC's irsimreceive decoding the same
#     file with a remote of that code (repeats at 108 ms, and single presses).
# Usage: bench/decode_process_bench.sh [BUILD_DIR] [RUNS]   (default: build, 7)
# Each figure is the best of RUNS runs, output to /dev/null; the machine's other
# load only ever makes a run slower.
set -euo pipefail

build=${1:-build}
runs=${2:-7}
decoder=$(realpath "$build/bin/tavik-decode" 2>/dev/null || true)
[ -x "$decoder" ] || { echo "no $build/bin/tavik-decode: build it first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# irsimreceive leaves a dummy.out in the folder it runs in.
cd "$work"

# A 9.00/4.50 leader, 32 bits (every third a one) and a 0.56 stop, then 40 ms,
# repeated and cut to `count` durations, as `kind`: durations, timer or mode2.
make_capture() {
  awk -v kind="$1" -v count="$2" 'BEGIN {
    tick = 0.0231481
    for (n = 0; n < count;) {
      t[n++] = 9.00; t[n++] = 4.50
      for (bit = 0; bit < 32; bit++) { t[n++] = 0.56; t[n++] = bit % 3 == 0 ? 1.69 : 0.56 }
      t[n++] = 0.56; t[n++] = 40.00
    }
    for (i = 0; i < count; i++) {
      if (kind == "durations") printf "%s%.2f", i % 2 == 0 ? "\\" : "/", t[i]
      else if (kind == "timer") { k = int(t[i] / tick + 0.5); printf "%02X %02X ", int(k / 256), k % 256 }
      else printf "%s %d\n", i % 2 == 0 ? "pulse" : "space", t[i] * 1000 + 0.5
    }
    if (kind != "mode2") printf "\n"
  }'
}

# `frames` NEC frames of the code 00 FF 12 ED as mode2, `period_us` apart
# (start to start), between long silences.
make_nec() {
  awk -v frames="$1" -v period="$2" 'BEGIN {
    bits = "00000000111111110001001011101101"
    print "space 200000"
    for (f = 0; f < frames; f++) {
      length_us = 9000 + 4500 + 560
      printf "pulse 9000\nspace 4500\n"
      for (i = 1; i <= 32; i++) {
        s = substr(bits, i, 1) == "1" ? 1690 : 560
        printf "pulse 560\nspace %d\n", s
        length_us += 560 + s
      }
      print "pulse 560"
      if (f + 1 < frames) printf "space %d\n", period - length_us
    }
    print "space 200000"
  }'
}

# The best wall time and the best CPU time (user and system) of `runs` runs of
# the command, in seconds: "WALL CPU". On a busy machine the CPU time is the
# steadier figure; on an idle one the two agree.
best_of() {
  local best_wall="" best_cpu="" times wall cpu
  for _ in $(seq "$runs"); do
    times=$( { TIMEFORMAT='%R %U %S'; time "$@" >/dev/null 2>&1 || echo "failed: $*" >&2; } 2>&1 )
    case $times in failed:*) echo "$times" >&2; exit 1 ;; esac
    wall=${times%% *}
    cpu=$(awk -v t="$times" 'BEGIN { split(t, f, " "); printf "%.3f", f[2] + f[3] }')
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then
      best_wall=$wall
    fi
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN { exit !(a < b) }'; then
      best_cpu=$cpu
    fi
  done
  echo "$best_wall $best_cpu"
}

count=1000000
echo "tavik-decode, whole process, $count durations (best of $runs):"
for kind in durations timer mode2; do
  make_capture "$kind" "$count" >"$work/$kind.txt"
  for json in "" --json; do
    took=$(best_of "$decoder" $json "$work/$kind.txt")
    awk -v k="$kind" -v j="${json:-plain}" -v t="$took" -v n="$count" 'BEGIN {
      split(t, f, " ")
      printf "  %-9s %-6s %6.3f s %5.1f M durations/s  (CPU %6.3f s %5.1f M/s)\n",
        k, j, f[1], n / f[1] / 1e6, f[2], n / f[2] / 1e6
    }'
  done
done

make_nec 1 108000 >key.txt
echo "--to lirc of inputs that share one name (best of $runs):"
for inputs in 2000 20000; do
  set -- $(for _ in $(seq "$inputs"); do echo key.txt; done)
  took=$(best_of "$decoder" --to lirc "$@")
  awk -v n="$inputs" -v t="$took" 'BEGIN {
    split(t, f, " ")
    printf "  %6d inputs %7.3f s  (CPU %7.3f s)\n", n, f[1], f[2]
  }'
done

awk 'BEGIN {
  print "begin remote\n  name  big\n  bits  16\n  flags SPACE_ENC|CONST_LENGTH"
  print "  header 9000 4500\n  one 560 1690\n  zero 560 560\n  ptrail 560"
  print "  repeat 9000 2250\n  pre_data_bits 16\n  pre_data 0x00FF\n  gap 108000\n  begin codes"
  for (i = 0; i < 1000; i++) printf "    KEY_%04d 0x%02X%02X\n", i, i % 256, 255 - i % 256
  print "  end codes\nend remote"
}' >"$work/big.conf"
echo "a lircd.conf of 1,000 keys (best of $runs):"
for what in summary "--to lirc --name big"; do
  # shellcheck disable=SC2086  # the options, word by word
  took=$(best_of "$decoder" $([ "$what" = summary ] || echo "$what") "$work/big.conf")
  awk -v w="$what" -v t="$took" 'BEGIN {
    split(t, f, " ")
    printf "  %-22s %6.3f s  (CPU %6.3f s)\n", w, f[1], f[2]
  }'
done

if ! command -v irsimreceive >/dev/null; then
  echo "irsimreceive is not installed (Debian package lirc): no comparison with LIRC"
  exit 0
fi
make_nec 2 108000 >"$work/two.txt"
"$decoder" --to lirc "$work/two.txt" >"$work/nec.conf"
echo "10,000 NEC frames as mode2, tavik-decode beside irsimreceive (best of $runs):"
for layout in "repeats 108000" "presses 300000"; do
  set -- $layout
  make_nec 10000 "$2" >"$work/$1.txt"
  frames=$(irsimreceive "$work/nec.conf" "$work/$1.txt" | wc -l)
  [ "$frames" = 10000 ] || { echo "irsimreceive decoded $frames of 10000 frames" >&2; exit 1; }
  lirc=$(best_of irsimreceive "$work/nec.conf" "$work/$1.txt")
  for json in "" --json; do
    took=$(best_of "$decoder" $json "$work/$1.txt")
    awk -v l="$1" -v j="${json:-plain}" -v t="$took" -v r="$lirc" 'BEGIN {
      split(t, f, " "); split(r, g, " ")
      printf "  %-8s %-6s %6.3f s, irsimreceive %6.3f s: %.2f of its time  (CPU %.2f)\n",
        l, j, f[1], g[1], f[1] / g[1], f[2] / g[2]
    }'
  done
done
