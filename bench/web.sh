#!/bin/sh
# The browser build beside the desktop build, in the same rounds (A B A B ...):
# download size of build/web (gzip -9 of the files a browser fetches), launch
# to the first drawn frame, and the median frame of level 1 while driving.
#   desktop: build/release/santa-cart under Xvfb with Mesa's llvmpipe
#   browser: build/web in headless Chromium on SwiftShader (its software WebGL 2)
# Both at 1280x720, driving the same script (tests/web/drive.txt), frame
# rate unlimited (the desktop with --no-vsync, Chromium without its frame limit).
# Usage: sh bench/web.sh [ROUNDS]
set -eu
rounds="${1:-3}"
game=build/release/santa-cart
[ -x "$game" ] || { echo "web.sh: no desktop game at $game (make build)" >&2; exit 1; }
[ -f build/web/index.wasm ] || { echo "web.sh: no browser build in build/web (make web)" >&2; exit 1; }
work=$(mktemp -d)
# One X server for every round, so that the desktop's launch figure holds no server start.
display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy

. "$(dirname "$0")/lib/figures.sh"
# level FRAMELOG: the level's frames after its first 10 (the load's own), milliseconds.
level() { awk '$1=="frame" && $3=="Scene_1" { if (++n > 10) print $2 }' "$1"; }

size=0
for f in index.html index.js index.wasm index.data; do
  size=$((size + $(gzip -9 -c "build/web/$f" | wc -c)))
done

round=1
while [ "$round" -le "$rounds" ]; do
  # A: the desktop build.
  log="$work/desk-$round.log"
  start=$(date +%s.%N)
  SANTA_FRAME_LOG="$log" "$game" --no-vsync --width 1280 --height 720 \
    --data "$work/desk-data-$round" --script tests/web/drive.txt >/dev/null 2>&1
  first=$(awk '$1=="drawn" {print $2; exit}' "$log")
  echo "desktop-first $(echo "$first $start" | awk '{printf "%.0f", ($1 - $2) * 1000}')" >> "$work/figures"
  echo "desktop-level $(level "$log" | median)" >> "$work/figures"
  echo "desktop-mean $(level "$log" | awk '{s+=$1} END{printf "%.1f", s/NR}')" >> "$work/figures"
  # B: the browser build (its own script prints the same two figures).
  node tools/web/page-figures.mjs build/web "$work/web-$round.log" >> "$work/figures"
  round=$((round + 1))
done

echo "download (gzip -9 of build/web's index.html, .js, .wasm, .data): $size bytes"
for k in desktop-first web-first desktop-level web-level desktop-mean web-mean; do
  echo "$k: $(awk -v k="$k" '$1==k {print $2}' "$work/figures" | median) (rounds: $(awk -v k="$k" '$1==k {printf "%s ", $2}' "$work/figures"))"
done
