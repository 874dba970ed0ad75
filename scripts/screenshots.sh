#!/usr/bin/env bash
# Takes the README's pictures: starts Tavik on the device simulator on a virtual
# display of its own, works it the way a user does (keys and clicks) and writes
#   docs/main-window.png   a status report and a captured IR code in the log
#   docs/decode-line.png   the Decode Line window after "Calc" of that code
#   docs/graph.png         its graph window, zoomed in on the frame
# Usage: scripts/screenshots.sh [--keep]   (--keep leaves the work folder, with
# the full-colour pictures and the programs' output, and says where)
# Nothing of the user's is read or written: Tavik runs from a folder of this
# script's own with a settings file of its own, a fresh configuration folder
# (no remembered window places) and a font setup that holds only the Liberation
# fonts, so the pictures come out the same on every machine.
set -euo pipefail
cd "$(dirname "$0")/.."

keep=0
case "${1:-}" in
  "") ;;
  --keep) keep=1 ;;
  *) echo "usage: scripts/screenshots.sh [--keep]" >&2; exit 2 ;;
esac

source scripts/install-deps.sh
source scripts/simulator.sh
tavik_install_deps
tavik_install_deps "${TAVIK_SCREENSHOT_PACKAGES[@]}"

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tavik tavik-devsim

work=$(mktemp -d "${TMPDIR:-/tmp}/tavik-shots.XXXXXX")
xvfb_pid="" sim_pid="" tavik_pid=""
finish() {
  local pid
  for pid in "$tavik_pid" "$sim_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  if [ "$keep" = 1 ]; then echo "screenshots: work folder kept in $work"; else rm -rf "$work"; fi
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "screenshots: $*" >&2
  if [ -n "${DISPLAY:-}" ]; then import -window root "$work/failed.png" 2>/dev/null || true; fi
  keep=1
  exit 1
}

# --- a virtual display of a fixed size, on the first free display number
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -noreset \
  3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
display=$(timeout 20 head -n 1 "$work/display") || display=""
[ -n "$display" ] || fail "Xvfb did not start (see $work/xvfb.log)"
export DISPLAY=":$display"

# --- fonts: the Liberation faces only, drawn the same way everywhere
mkdir -p "$work/fontcache"
cat > "$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <cachedir>$work/fontcache</cachedir>
  <alias binding="same"><family>Courier New</family><accept><family>Liberation Mono</family></accept></alias>
  <alias binding="same"><family>Arial</family><accept><family>Liberation Sans</family></accept></alias>
  <alias><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias><family>Sans Serif</family><prefer><family>Liberation Sans</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>Liberation Mono</family></prefer></alias>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
    <edit name="rgba" mode="assign"><const>none</const></edit>
  </match>
</fontconfig>
EOF

# --- the program in a folder of its own, beside its own settings file
mkdir -p "$work/bin" "$work/config" "$work/runtime" "$work/docs"
chmod 700 "$work/runtime"
# A hard link costs nothing; another file system gets a copy.
ln build/bin/tavik "$work/bin/tavik" 2>/dev/null || cp build/bin/tavik "$work/bin/tavik"

tavik_start_simulator "$work/devsim.out" "$work/devsim.log"
[ -n "$port" ] || fail "the device simulator did not start (see $work/devsim.log)"
printf '[init]\nport=%s\nbaud=115200\nautoopen=1\nUpdateMenuFromStatus=1\n' "$port" > "$work/bin/tavik.ini"

env -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u SESSION_MANAGER \
  XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  FONTCONFIG_FILE="$work/fonts.conf" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
  QT_QPA_PLATFORM=xcb QT_ENABLE_HIGHDPI_SCALING=0 QT_SCALE_FACTOR=1 QT_FONT_DPI=96 \
  "$work/bin/tavik" -style Fusion > "$work/tavik.log" 2>&1 &
tavik_pid=$!

# --- helpers

# The id of the visible window whose whole title matches the pattern, waiting up to 20 s.
window_named() {
  timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

# Waits until the window's picture stops changing: two grabs 0.3 s apart alike.
wait_still() {
  local before="" now
  for _ in $(seq 40); do
    now=$(import -window "$1" rgb:- 2>/dev/null | md5sum)
    [ "$now" = "$before" ] && return 0
    before=$now
    sleep 0.3
  done
  fail "window $1 kept changing"
}

key() { xdotool key --clearmodifiers --delay 60 "$@"; }
# A left click at x, y inside the window.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

shot() {
  local window=$1 name=$2
  wait_still "$window"
  import -window "$window" "$work/$name.png"
  # A palette of 64 colours keeps the picture a few tens of KB.
  convert "$work/$name.png" -strip -dither None -colors 64 "PNG8:$work/docs/$name.png"
}

# --- the main window: the port opens when it is first activated
main=$(window_named Tavik) || true
[ -n "$main" ] || fail "Tavik's main window did not appear (see $work/tavik.log)"
xdotool windowmove --sync "$main" 0 0
xdotool windowfocus --sync "$main"
sleep 1
wait_still "$main"

# IR > "Dectect IR code", through the menu bar from its first title and then
# by keys (the keyboard opens each menu on its first item).
click "$main" 20 8
key Right Right Down Down Return
sleep 0.5
wait_still "$main"
# IR > "Get status": the report shows the mode just switched on.
key ctrl+s
sleep 0.5
wait_still "$main"
# The simulated device captures a code, which it does only in that mode.
kill -USR1 "$sim_pid"
for _ in $(seq 50); do
  grep -q 'captured$' "$work/devsim.log" && break
  sleep 0.1
done
grep -q 'IR code .* captured$' "$work/devsim.log" ||
  fail "the simulator captured no code: is IR > \"Dectect IR code\" on? (see $work/devsim.log)"
sleep 0.5
wait_still "$main"
# The newest line, on top, is the captured code: select its counts after "R: ",
# from the line's end back, so that the log shows the lines' beginnings again.
click "$main" 200 40
key ctrl+Home End shift+Home shift+Right shift+Right shift+Right

# "Add to Timer Data" opens the Decode Line window with the counts.
key ctrl+h
decode=$(window_named 'Decode Line') || true
[ -n "$decode" ] || fail "the Decode Line window did not appear"
xdotool windowmove --sync "$decode" 480 0
# The main window, now in the background, shows the selection without a
# blinking text cursor.
shot "$main" main-window

# "Calc", at 12,320 (64 x 25) in the window.
click "$decode" 44 332
sleep 0.5
# The durations from their beginning: the wheel over them, leaving the focus
# (and no blinking cursor) on "Calc".
xdotool mousemove --window "$decode" 200 160 click --repeat 5 --delay 50 4
shot "$decode" decode-line

# "Graph", at 146,320.
click "$decode" 178 332
graph=$(window_named 'Decoded Line Graph 1 ?') || true
[ -n "$graph" ] || fail "the graph window did not appear"
# Made as tall as it may be (the decoded bytes stand at the picture's foot)
# and wider, then zoomed in from 7 to 16 pixels per millisecond by the wheel
# with the pointer on the train's start, which stays where it is.
xdotool windowmove --sync "$graph" 0 560 windowsize --sync "$graph" 800 316
sleep 0.3
xdotool mousemove --window "$graph" 50 150 click --repeat 18 --delay 100 4
shot "$graph" graph

# All three taken: only now do they replace the old ones.
mkdir -p docs
for picture in "$work"/docs/*.png; do
  cp "$picture" docs/
  echo "screenshots: docs/$(basename "$picture")"
done
