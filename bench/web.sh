#!/bin/sh
# The browser build beside the desktop build, in the same rounds (A B A B ...):
# what a browser downloads to play (gzip -9 of index.html, .js, .wasm and
# .data) and what the whole served folder gzips to; then, driving level 1
# with the same script (tests/web/drive.txt) at the display's pace as a
# player has it, the launch to the first drawn frame and the mean and 95th
# percentile of the driven frames.
#   desktop: build/release/santa-cart under Xvfb with Mesa's llvmpipe, 1280x720
#   browser: build/web/site in headless Chromium on SwiftShader (its software WebGL 2), at
#            1280x720 x1 and 844x390 x3, each loaded, loaded again, and loaded offline from
#            its worker's cache (tools/web/page-figures.mjs)
# Usage: sh bench/web.sh [ROUNDS]
set -eu
rounds="${1:-3}"
game=build/release/santa-cart
site=build/web/site
[ -x "$game" ] || { echo "web.sh: no desktop game at $game (make build)" >&2; exit 1; }
[ -f "$site/index.wasm" ] || { echo "web.sh: no browser build in $site (make web)" >&2; exit 1; }
work=$(mktemp -d)
# One X server for every round, so that the desktop's launch figure holds no server start.
display=":$((200 + $$ % 500))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY="$display" LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe SDL_AUDIODRIVER=dummy

. "$(dirname "$0")/lib/figures.sh"
# The driven frames of a frame log: the last of the level scene, one per "frames 1" line.
driven=$(grep -c '^frames 1$' tests/web/drive.txt)
level() { awk '$1=="frame" && $3=="Scene_1" {print $2}' "$1" | tail -n "$driven"; }
p95() { sort -n | awk '{v[NR]=$1} END {i=int(0.95*(NR-1))+1; print v[i]}'; }

gz() { total=0; for f in "$@"; do total=$((total + $(gzip -9 -c "$f" | wc -c))); done; echo "$total"; }
download=$(gz "$site/index.html" "$site/index.js" "$site/index.wasm" "$site/index.data")
folder=$(gz "$site"/*)

round=1
while [ "$round" -le "$rounds" ]; do
  # A: the desktop build, kept to the display's rate as a player runs it.
  log="$work/desk-$round.log"
  start=$(date +%s.%N)
  SANTA_FRAME_LOG="$log" "$game" --width 1280 --height 720 \
    --data "$work/desk-data-$round" --script tests/web/drive.txt >/dev/null 2>&1
  first=$(awk '$1=="drawn" {print $2; exit}' "$log")
  echo "desktop-first $(echo "$first $start" | awk '{printf "%.0f", ($1 - $2) * 1000}')" >> "$work/figures"
  echo "desktop-mean $(level "$log" | awk '{s+=$1} END{printf "%.1f", s/NR}')" >> "$work/figures"
  echo "desktop-p95 $(level "$log" | p95)" >> "$work/figures"
  # B: the browser build (its own script prints the same figures, and the view's share).
  node tools/web/page-figures.mjs "$site" "$work/web-$round" >> "$work/figures"
  round=$((round + 1))
done

echo "download to play (gzip -9 of index.html, .js, .wasm, .data): $download bytes"
echo "served folder (gzip -9 of every file in $site): $folder bytes"
for k in $(awk '{print $1}' "$work/figures" | awk '!seen[$0]++'); do
  echo "$k: $(awk -v k="$k" '$1==k {print $2}' "$work/figures" | median) (rounds: $(awk -v k="$k" '$1==k {printf "%s ", $2}' "$work/figures"))"
done
