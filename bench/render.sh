#!/bin/sh
# Whole-process figures of the windowed game under Xvfb with Mesa's llvmpipe
# on two cores: frame times of the level scene while driving (vsync off),
# launch to the first drawn frame, the menu after the start-up pause, peak
# memory, the menu's own frame times and the installed size. Usage: sh bench/render.sh [BUILD_DIR]
set -eu
build="${1:-build/release}"
game="$build/santa-cart"
[ -x "$game" ] || { echo "render.sh: no game at $game (build first)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "render.sh: xvfb-run is missing (tools/deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=""
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then cores="taskset -c 0,1"; fi
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy

now() { date +%s.%N; }

# 1. Driving in the level scene: the start-up chain first (as a player sees it), then level 1.
cat > "$work/drive.txt" <<'SCRIPT'
run 2
store Mode 1
store LevelIndex 1
store CartNo 0
load Scene_1
run 7
call LevelManager.RecieveCall
key Up down
run 6
key Right down
run 2
key Right up
run 6
quit 0
SCRIPT
SANTA_FRAME_LOG="$work/drive.log" $cores xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$game" --no-vsync --width 1280 --height 720 --data "$work/data1" --script "$work/drive.txt" >/dev/null 2>"$work/drive.err" || {
  echo "render.sh: the driving run failed:" >&2; cat "$work/drive.err" >&2; exit 1; }

# Frames of the level after its first 10 (the load's own frames).
awk '$1=="frame" && $3=="Scene_1" { if (++n > 10) print $2 }' "$work/drive.log" | sort -n > "$work/level.ms"
frames=$(wc -l < "$work/level.ms")
median=$(awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}' "$work/level.ms")
p95=$(awk '{a[NR]=$1} END{print a[int(NR*0.95)]}' "$work/level.ms")
worst=$(tail -1 "$work/level.ms")
over=$(awk '$1>50{n++} END{print n+0}' "$work/level.ms")
peak=$(awk '$1=="peak-rss-kb"{print $2}' "$work/drive.log")

# 2. Launch to the first frame, and the menu after the 1 s start-up pause, in real time.
SANTA_FRAME_LOG="$work/start.log" $cores xvfb-run -a -s "-screen 0 1920x1080x24" sh -c '
  date +%s.%N > "$1/launch"
  exec timeout -s TERM 4 "$2" --width 1280 --height 720 --data "$1/data2"' sh "$work" "$game" >/dev/null 2>&1 || true
launch=$(cat "$work/launch")
first=$(awk '$1=="drawn" && $3=="Start"{print $2; exit}' "$work/start.log")
menu=$(awk '$1=="drawn" && $3=="MainMenu"{print $2; exit}' "$work/start.log")
toFirst=$(echo "$first $launch" | awk '{printf "%.3f", $1-$2}')
toMenu=$(echo "$menu $first" | awk '{printf "%.3f", $1-$2-1.0}')

# 3. The menu on its own for 8 s (to set beside other games' menus).
SANTA_FRAME_LOG="$work/menu.log" $cores xvfb-run -a -s "-screen 0 1920x1080x24" \
  timeout -s TERM 10 "$game" --no-vsync --width 1280 --height 720 --data "$work/data3" >/dev/null 2>&1 || true
awk '$1=="frame" && $3=="MainMenu" { if (++n > 10) print $2 }' "$work/menu.log" | sort -n > "$work/menu.ms"
menuMedian=$(awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}' "$work/menu.ms")
menuPeak=$(awk '$1=="peak-rss-kb"{print $2}' "$work/menu.log")

# 4. Installed size.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
size=$(du -sk "$work/prefix" | awk '{print $1}')

echo "level scene, driving at 1280x720, llvmpipe on 2 cores, vsync off ($frames frames):"
echo "  median frame ${median} ms (target <= 8), p95 ${p95} ms, worst ${worst} ms, frames over 50 ms: ${over}"
echo "launch to the first drawn frame: ${toFirst} s (target <= 0.2)"
echo "menu drawn after the start-up pause: ${toMenu} s (target <= 0.1)"
echo "peak memory (start-up, menu and level): $((peak / 1024)) MiB (target <= 120)"
echo "the menu alone: median frame ${menuMedian} ms ($(wc -l < "$work/menu.ms") frames), peak memory $((${menuPeak:-0} / 1024)) MiB"
echo "installed size: $((size / 1024)).$(( (size % 1024) * 10 / 1024 )) MiB (target <= 10)"
