#!/bin/sh
# Whole-process figures of the windowed game under Xvfb with Mesa's llvmpipe
# on two cores (vsync off), each set beside a floor measured in the same
# round: the floor program (bench/floor) and the game run one after the other,
# round after round (A B A B ...), and every figure is the median of the
# rounds, also as a ratio to the 500-lit-box floor of its own round.
#   floor: clear; one full-screen quad; 500 lit boxes; the same with 4 and 8
#          per-pixel point lights; 3,000 boxes in one instanced call
#   game:  the level while driving with the dynamic view scale and with the
#          view at full size (also with the still town merged) and fixed at 0.75: median, p95, worst, frames
#          over 50 ms and over twice the median, the CPU time of all threads per frame; the menu;
#          launch to the first frame and the menu after the start-up pause; peak memory
#   counts: with the view at full size, the GL's fragment-shader invocations and the samples that
#          passed the depth test per window pixel (Mesa's pipeline statistics, SANTA_PASS_STATS), per
#          pass and in all, in the level and the menu: counts, not times, so the load does not move them
#   sparse floor: with SANTA_BENCH_SPARSE_FLOOR naming another floor program (a sparser 500-box floor,
#          run as `PROGRAM boxes --boxes 500`, printing median_ms=M and peak_rss_mib=P), that too in each
#          round, and the level's and the menu's frames as a ratio to it (NAME-over-sparse)
# Usage: sh bench/render.sh [BUILD_DIR] [ROUNDS] [OTHER_GAME]
# OTHER_GAME, a santa-cart with its scenes/ and data/ beside it (an earlier
# build), is run in the same rounds as "other" for a like-for-like comparison.
set -eu
build="${1:-build/release}"
rounds="${2:-5}"
other="${3:-}"
game="$build/santa-cart"
floor="$build/bench/render-floor"
[ -x "$game" ] || { echo "render.sh: no game at $game (build first)" >&2; exit 1; }
[ -x "$floor" ] || { echo "render.sh: no floor program at $floor (build with SANTA_BENCH)" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "render.sh: xvfb-run is missing (tools/deps.sh installs it)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=""
# SANTA_BENCH_CORES picks the two cores (default 0,1): choose ones other work leaves alone.
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then cores="taskset -c ${SANTA_BENCH_CORES:-0,1}"; fi
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 SDL_AUDIODRIVER=dummy
xvfb() { $cores xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }

# Driving in the level scene: the start-up chain first (as a player sees it), then level 1.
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

. "$(dirname "$0")/lib/figures.sh"

# drive GAME TAG [SCALE [MERGE]]: frames of the level after its first 10 (the load's own frames).
drive() {
  log="$work/drive-$2.log"
  if [ -n "${3:-}" ]; then scale="SANTA_RENDER_SCALE=$3"; else scale="SANTA_RENDER_SCALE="; fi
  env "$scale" SANTA_MERGE_STILL="${4:-}" SANTA_FRAME_LOG="$log" $cores xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$1" --no-vsync --width 1280 --height 720 --data "$work/data-$2-$round" --script "$work/drive.txt" \
    >/dev/null 2>"$work/drive.err" || { echo "render.sh: the driving run failed:" >&2; cat "$work/drive.err" >&2; exit 1; }
  awk '$1=="frame" && $3=="Scene_1" { if (++n > 10) print $2 }' "$log" | sort -n > "$work/level.ms"
  record "$2" "$(median < "$work/level.ms")"
  record "$2-p95" "$(awk '{a[NR]=$1} END{print a[int(NR*0.95)]}' "$work/level.ms")"
  record "$2-worst" "$(tail -1 "$work/level.ms")"
  record "$2-over50" "$(awk '$1>50{n++} END{print n+0}' "$work/level.ms")"
  # Stalls whatever the machine's load: frames over twice the run's median.
  record "$2-stalls" "$(awk '{a[NR]=$1} END{m=a[int((NR+1)/2)]; for (i=1;i<=NR;i++) if (a[i]>2*m) n++; print n+0}' "$work/level.ms")"
  record "$2-peak" "$(awk '$1=="peak-rss-kb"{print int($2/1024)}' "$log")"
  record "$2-cpu" "$(awk '$1=="frame" && $3=="Scene_1" && NF>=8 { if (++n > 10) print $8 }' "$log" | median)"
  # The share the view settled at: the median over the last half of the drive.
  awk '$1=="frame" && $3=="Scene_1" && NF>=7 {print $7}' "$log" | tail -n 400 | median > "$work/scale"
  record "$2-scale" "$(cat "$work/scale")"
}

# passes LOG SCENE TAG: the median over the scene's frames (after its first 10) of the invocations
# and passed samples per window pixel, per pass and in all.
passes() {
  awk -v scene="$2" -v tag="$3" '
    $1=="passes" && $2==scene { if (++n <= 10) next; px = $3 * $4; ti = 0; ts = 0
      for (i = 5; i <= NF; i++) { split($i, a, ":"); inv[a[1]] = inv[a[1]] " " a[2] / px; ti += a[2]; ts += a[3] }
      inv["all"] = inv["all"] " " ti / px; smp = smp " " ts / px }
    function med(s,   v, k, i, j, t) { k = split(s, v, " "); for (i = 1; i <= k; i++) for (j = i + 1; j <= k; j++)
      if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }; return k ? v[int((k + 1) / 2)] : 0 }
    END { for (p in inv) printf "%s-invocations-%s %.3f\n", tag, p, med(inv[p]); printf "%s-samples-all %.3f\n", tag, med(smp) }' \
    "$1" >> "$work/figures"
}

# counts GAME TAG: the level's drive at full size and the menu for 8 s with the GL's counts on.
counts() {
  SANTA_RENDER_SCALE=1 SANTA_PASS_STATS="$work/passes-level.log" $cores xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$1" --no-vsync --width 1280 --height 720 --data "$work/counts-$2-$round" --script "$work/drive.txt" \
    >/dev/null 2>&1 || { echo "render.sh: the counted drive failed" >&2; exit 1; }
  passes "$work/passes-level.log" Scene_1 "$2-level"
  SANTA_RENDER_SCALE=1 SANTA_PASS_STATS="$work/passes-menu.log" xvfb timeout -s TERM 10 "$1" --no-vsync \
    --width 1280 --height 720 --data "$work/counts-menu-$2-$round" >/dev/null 2>&1 || true
  passes "$work/passes-menu.log" MainMenu "$2-menu"
}

# menu GAME TAG: the menu on its own for 8 s.
menu() {
  SANTA_FRAME_LOG="$work/menu.log" xvfb timeout -s TERM 10 "$1" --no-vsync --width 1280 --height 720 \
    --data "$work/menu-$2-$round" >/dev/null 2>&1 || true
  record "$2" "$(awk '$1=="frame" && $3=="MainMenu" { if (++n > 10) print $2 }' "$work/menu.log" | median)"
  record "$2-peak" "$(awk '$1=="peak-rss-kb"{print int($2/1024)}' "$work/menu.log")"
}

# floorCase TAG ARGS...: one case of the floor program.
floorCase() {
  tag=$1
  shift
  out=$(xvfb "$floor" "$@") || { echo "render.sh: the floor program failed ($*)" >&2; exit 1; }
  record "$tag" "$(echo "$out" | awk '{print $3}')"
  record "$tag-peak" "$(echo "$out" | awk '{print int($6/1024)}')"
}

# SANTA_BENCH_TARGETS=1: only the cases the targets are set on (the floors' clear and 500 boxes, the
# level with the dynamic scale and at full size, the menu), for more rounds in the same time.
targetsOnly="${SANTA_BENCH_TARGETS:-}"

# sparseFloor: the other floor program's 500 boxes, when SANTA_BENCH_SPARSE_FLOOR names one.
sparse="${SANTA_BENCH_SPARSE_FLOOR:-}"
sparseFloor() {
  [ -n "$sparse" ] || return 0
  out=$(xvfb "$sparse" boxes --boxes 500) || { echo "render.sh: the sparse floor failed" >&2; exit 1; }
  record floor-sparse "$(echo "$out" | sed -n 's/.*median_ms=\([0-9.]*\).*/\1/p')"
  record floor-sparse-peak "$(echo "$out" | sed -n 's/.*peak_rss_mib=\([0-9.]*\).*/\1/p' | awk '{print int($1)}')"
}

# starting GAME PREFIX: launch to the first frame, and the menu after the 1 s start-up pause, in real time.
starting() {
  SANTA_FRAME_LOG="$work/start.log" xvfb sh -c '
    date +%s.%N > "$1/launch"
    exec timeout -s TERM 4 "$2" --width 1280 --height 720 --data "$1/start-$3"' sh "$work" "$1" "$2$round" \
    >/dev/null 2>&1 || true
  launch=$(cat "$work/launch")
  first=$(awk '$1=="drawn" && $3=="Start"{print $2; exit}' "$work/start.log")
  shown=$(awk '$1=="drawn" && $3=="MainMenu"{print $2; exit}' "$work/start.log")
  record "$2launch" "$(echo "$first $launch" | awk '{printf "%.3f", $1-$2}')"
  record "$2menu-after-pause" "$(echo "$shown $first" | awk '{printf "%.3f", $1-$2-1.0}')"
}

round=1
while [ "$round" -le "$rounds" ]; do
  : > "$work/figures"
  floorCase floor-clear clear
  drive "$game" level
  floorCase floor-boxes boxes 500
  sparseFloor
  drive "$game" level-full 1
  if [ -z "$targetsOnly" ]; then
    drive "$game" level-075 0.75
    drive "$game" level-full-merged 1 1
    floorCase floor-quad quad
  fi
  menu "$game" menu
  if [ -z "$targetsOnly" ]; then
    floorCase floor-boxes-4lights boxes 500 4
    floorCase floor-boxes-8lights boxes 500 8
    floorCase floor-instanced instanced 3000
  fi
  [ "$round" -eq 1 ] && counts "$game" counts
  if [ -n "$other" ]; then
    drive "$other" other-level
    drive "$other" other-level-full 1
    [ -z "$targetsOnly" ] && drive "$other" other-level-075 0.75
    menu "$other" other-menu
  fi
  starting "$game" ""
  [ -n "$other" ] && starting "$other" other-
  # Ratios to this round's 500-box floor.
  base=$(awk '$1=="floor-boxes"{print $2}' "$work/figures")
  basePeak=$(awk '$1=="floor-boxes-peak"{print $2}' "$work/figures")
  awk -v b="$base" -v m="$basePeak" '
    BEGIN { split("level level-full level-075 level-full-merged menu other-level other-level-full other-level-075 other-menu floor-clear floor-quad floor-boxes-4lights floor-boxes-8lights floor-instanced", t); for (k in t) timed[t[k]] = 1 }
    $1 ~ /-peak$/ && $1 !~ /^floor/ { printf "%s-above-floor %d\n", $1, $2 - m }
    $1 in timed { printf "%s-ratio %.2f\n", $1, $2 / b }' "$work/figures" > "$work/ratios"
  cat "$work/ratios" >> "$work/figures"
  if [ -n "$sparse" ]; then
    awk '{v[$1] = $2} END { if (v["floor-sparse"] > 0) for (k in v) if (k ~ /^(other-)?(level|menu)(-full|-075)?$/)
           printf "%s-over-sparse %.2f\n", k, v[k] / v["floor-sparse"] }' "$work/figures" > "$work/ratios"
    cat "$work/ratios" >> "$work/figures"
  fi
  cat "$work/figures" >> "$work/all"
  echo "round $round: level $(awk '$1=="level-ratio"{print $2}' "$work/figures")x, full $(awk '$1=="level-full-ratio"{print $2}' "$work/figures")x, menu $(awk '$1=="menu-ratio"{print $2}' "$work/figures")x the 500-box floor ($base ms)" >&2
  round=$((round + 1))
done

# Installed size.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
size=$(du -sk "$work/prefix" | awk '{print $1}')

echo "median of $rounds interleaved rounds; Xvfb 1280x720, llvmpipe LP_NUM_THREADS=2 on 2 cores, vsync off"
echo "figure                          median   ratio to the 500-box floor (median of rounds)"
summary
echo "installed size: $((size / 1024)).$(( (size % 1024) * 10 / 1024 )) MiB"
