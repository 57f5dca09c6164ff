#!/bin/sh
# The headless game's pace and memory: the menu, then Delivery level 1 with
# the first cart played by the autopilot at the fixed 60 frames a second,
# in the level scene as built and with its town three times its size
# (santa-scenegen --town-copies 3, written into a scratch folder and passed
# with --assets; never installed).
#   pace:   game seconds per wall second (x real time) of the drive alone:
#           22 s of game time from the level's first frames on, timed
#           between the game's answers to two "get time.game" lines, which a
#           reader on a second core stamps as they arrive (the game flushes
#           every answer); start-up, the menu and the scene's load stay out
#   memory: the process's peak resident memory (VmHWM, from GNU time)
# Each run must end with the level completed, or the script fails.
# Usage: sh bench/headless.sh [BUILD_DIR] [ROUNDS] [OTHER_GAME]
# OTHER_GAME, a santa-cart with its scenes/ and data/ beside it (an earlier
# build), plays the same scenes in the same rounds (A B A B ...); every
# figure is the median of the rounds, and "ratio" the median of each
# round's figure over OTHER_GAME's.
set -eu
build="${1:-build/release}"
rounds="${2:-5}"
other="${3:-}"
game="$build/santa-cart"
scenegen="$build/tools/scenegen/santa-scenegen"
layout="$(dirname "$0")/../scenes/layout"
[ -x "$game" ] || { echo "headless.sh: no game at $game (build first)" >&2; exit 1; }
[ -x "$scenegen" ] || { echo "headless.sh: no scene generator at $scenegen (build first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "headless.sh: GNU time (/usr/bin/time) is missing: apt-get install time" >&2; exit 1; }
command -v perl >/dev/null || { echo "headless.sh: perl is missing" >&2; exit 1; }
[ -z "$other" ] || [ -x "$other" ] || { echo "headless.sh: no game at $other" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# SANTA_BENCH_CORES picks two cores (default 0,1): the game runs on the first, the stamping reader on the second.
cores="${SANTA_BENCH_CORES:-0,1}"
gameCore="taskset -c ${cores%%,*}"
readerCore="taskset -c ${cores##*,}"
command -v taskset >/dev/null || { gameCore=""; readerCore=""; }

# The tripled town: this build's generator, the hand-written scenes and the data beside them.
mkdir -p "$work/tripled/scenes"
"$scenegen" --layout "$layout" --out "$work/tripled/scenes" --town-copies 3 >/dev/null
cp -L "$build/scenes/Start.json" "$build/scenes/Load.json" "$work/tripled/scenes/"
ln -s "$(cd "$build" && pwd -P)/data" "$work/tripled/data"

# The menu as a player finds it, Delivery level 1 with cart 0, the autopilot on; then the timed drive.
cat > "$work/drive.txt" <<'SCRIPT'
store Levels 0
store TotalSP 0
load MainMenu
run 1
press /Canvas/MenuPanel/PlayButton
run 0.5
press /Canvas/CartSelectionPanel/Carts/Cart0
run 0.5
press /Canvas/CartSelectionPanel/Select
run 0.5
press /Canvas/ModeSelection/Delivery
run 0.5
press /Canvas/LevelSelectionPanel/Levels/Level1
run 0.5
autopilot on
run 2
scene
get time.game
run 22
get time.game
run 4
get LevelManager.Complete_Panel.shown
quit 0
SCRIPT

. "$(dirname "$0")/lib/figures.sh"

# drive GAME TAG [ASSETS]: one timed drive of level 1.
drive() {
  assets=""
  [ -n "${3:-}" ] && assets="--assets $3"
  # shellcheck disable=SC2086
  $gameCore /usr/bin/time -f "peak-kb %M" -o "$work/time" "$1" --headless --scene none $assets \
    --data "$work/data-$2-$round" --script "$work/drive.txt" 2>"$work/drive.err" |
    $readerCore perl -MTime::HiRes=time -ne '$| = 1; printf "%.6f %s", time, $_' > "$work/drive.out" || true
  grep -q '"scene":"Scene_1"' "$work/drive.out" &&
    grep -q '"get":"LevelManager.Complete_Panel.shown","value":true' "$work/drive.out" || {
    echo "headless.sh: $2 ($1) did not load and complete Delivery level 1:" >&2
    grep -v '"log"' "$work/drive.out" | tail -5 >&2
    cat "$work/drive.err" >&2
    exit 1
  }
  awk '/"get":"time.game"/ { split($0, v, "\"value\":"); t[++n] = $1; g[n] = v[2] + 0 }
       END { printf "%.1f %.3f\n", (g[2] - g[1]) / (t[2] - t[1]), t[2] - t[1] }' "$work/drive.out" > "$work/pace"
  record "$2-x-real-time" "$(awk '{print $1}' "$work/pace")"
  record "$2-wall-s" "$(awk '{print $2}' "$work/pace")"
  record "$2-peak-mib" "$(awk '$1=="peak-kb"{printf "%.1f", $2/1024}' "$work/time")"
}

round=1
while [ "$round" -le "$rounds" ]; do
  : > "$work/figures"
  drive "$game" level
  [ -n "$other" ] && drive "$other" other-level
  drive "$game" tripled "$work/tripled"
  [ -n "$other" ] && drive "$other" other-tripled "$work/tripled"
  if [ -n "$other" ]; then
    awk '{v[$1] = $2} END { for (k in v) if (k !~ /^other-/ && ("other-" k) in v && v["other-" k] > 0)
           printf "%s-ratio %.3f\n", k, v[k] / v["other-" k] }' "$work/figures" > "$work/ratios"
    cat "$work/ratios" >> "$work/figures"
  fi
  cat "$work/figures" >> "$work/all"
  echo "round $round: level $(awk '$1=="level-x-real-time"{print $2}' "$work/figures")x," \
    "tripled town $(awk '$1=="tripled-x-real-time"{print $2}' "$work/figures")x real time" >&2
  round=$((round + 1))
done

echo "median of $rounds interleaved rounds; headless, 60 frames a second, one core; Delivery level 1 by the autopilot, 22 s of its drive"
echo "figure                          median   ratio to OTHER_GAME (median of rounds)"
summary
