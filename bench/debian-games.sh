#!/bin/sh
# The same figures for open-source driving games packaged in Debian, on the
# same machine and in the same conditions as render.sh (Xvfb, Mesa llvmpipe
# with LP_NUM_THREADS=2, two pinned cores, 1280x720): frame times of their
# menus (Mesa's own frame-time counter, dumped to a file), peak memory there
# and installed size, each beside the floor program's 500 lit boxes measured
# just before it.
# The games are no dependency of this project: this script installs them
# (apt-get, as root) and nothing else does.
# Usage: sh bench/debian-games.sh [BUILD_DIR] [ROUNDS]
set -eu
build="${1:-build/release}"
rounds="${2:-3}"
floor="$build/bench/render-floor"
command -v xvfb-run >/dev/null || { echo "debian-games.sh: xvfb-run is missing" >&2; exit 1; }
missing=""
[ -x /usr/games/trigger-rally ] || missing="$missing trigger-rally"
[ -x /usr/games/etr ] || missing="$missing extremetuxracer"
if [ -n "$missing" ]; then
  if [ "$(id -u)" != 0 ] || ! apt-get install -y -q $missing >/dev/null; then
    echo "debian-games.sh: could not install$missing (apt-get install$missing, as root); skipped"
    exit 0
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=""
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then cores="taskset -c ${SANTA_BENCH_CORES:-0,1}"; fi
# A private home; each game writes its settings there on its first start, and
# the measured runs have them at 1280x720 in a window.
export HOME="$work/home"
mkdir -p "$HOME"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1920x1080x24" timeout 4 /usr/games/trigger-rally >/dev/null 2>&1 || true
for config in "$HOME"/.local/share/trigger-rally/*.config; do
  [ -f "$config" ] || { echo "debian-games.sh: Trigger Rally wrote no settings under $HOME" >&2; exit 1; }
  sed -i 's/width="[0-9]*"/width="1280"/; s/height="[0-9]*"/height="720"/; s/fullscreen="yes"/fullscreen="no"/' "$config"
done
# Extreme Tux Racer reads its options from the account's home as the password file has it, not
# from $HOME: for the runs its options file there turns the frame-rate cap off (framerate 0) and
# takes the screen's size (res_type 0, full screen: 1280x720 on its own Xvfb screen; its list of
# sizes has no 1280x720). A file found there is put back on exit.
etrHome=$(getent passwd "$(id -un)" | cut -d: -f6)
etrOptions="$etrHome/.etr/options.txt"
etrMade=""
[ -d "$etrHome/.etr" ] || etrMade=1
mkdir -p "$etrHome/.etr"
if [ -f "$etrOptions" ]; then cp "$etrOptions" "$work/etr-options.kept"; fi
trap 'if [ -f "$work/etr-options.kept" ]; then cp "$work/etr-options.kept" "$etrOptions"; else rm -f "$etrOptions"; fi; [ -z "$etrMade" ] || rmdir "$etrHome/.etr" 2>/dev/null; rm -rf "$work"' EXIT
printf '[fullscreen] 1\n[res_type] 0\n[framerate] 0\n' > "$etrOptions"

. "$(dirname "$0")/lib/figures.sh"

# menuOf NAME SCREEN COMMAND...: the game's menu for 12 s on an Xvfb screen of SCREEN (WxH);
# its median frame (after its first 20) and peak memory.
menuOf() {
  name=$1
  screen=$2
  shift 2
  rm -rf "$work/hud"
  mkdir -p "$work/hud"
  GALLIUM_HUD=frametime GALLIUM_HUD_DUMP_DIR="$work/hud" GALLIUM_HUD_VISIBLE=false \
    $cores xvfb-run -a -s "-screen 0 ${screen}x24" sh -c '
    work=$1
    shift
    "$@" >/dev/null 2>&1 &
    pid=$!
    sleep 12
    grep VmHWM "/proc/$pid/status" > "$work/peak" || true
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true' sh "$work" "$@"
  times="$work/hud/frametime_(ms)"
  [ -s "$times" ] || { echo "debian-games.sh: Mesa wrote no frame times for $name" >&2; exit 1; }
  echo "$name $(tail -n +21 "$times" | median)" >> "$work/figures"
  echo "$name-peak $(awk '{print int($2/1024)}' "$work/peak" 2>/dev/null || echo 0)" >> "$work/figures"
}

round=1
: > "$work/figures"
while [ "$round" -le "$rounds" ]; do
  if [ -x "$floor" ]; then
    echo "floor-boxes $(xvfb-run -a -s "-screen 0 1920x1080x24" $cores "$floor" boxes 500 | awk '{print $3}')" >> "$work/figures"
  fi
  menuOf trigger-rally 1920x1080 /usr/games/trigger-rally
  menuOf etr 1280x720 /usr/games/etr
  if [ -x "$build/santa-cart" ]; then
    rm -rf "$work/santa-data"
    menuOf santa-cart 1920x1080 "$build/santa-cart" --no-vsync --width 1280 --height 720 --data "$work/santa-data"
  fi
  round=$((round + 1))
done

size() { dpkg-query -W -f='${Installed-Size}\n' "$@" 2>/dev/null | awk '{s+=$1} END{print int(s/1024)}'; }
base=$(awk '$1=="floor-boxes"{print $2}' "$work/figures" | median)
echo "median of $rounds rounds; Xvfb 1280x720, llvmpipe LP_NUM_THREADS=2 on 2 cores, Mesa's frame-time counter"
echo "the floor program's 500 lit boxes: $base ms"
for game in trigger-rally etr santa-cart; do
  ms=$(awk -v g=$game '$1==g{print $2}' "$work/figures" | median)
  peak=$(awk -v g=$game-peak '$1==g{print $2}' "$work/figures" | median)
  ratio=$(echo "$ms $base" | awk '$2 > 0 {printf "%.2f", $1 / $2}')
  echo "$game menu: median frame $ms ms (${ratio:-?} x the floor), peak memory $peak MiB"
done
echo "Extreme Tux Racer ran with its frame-rate cap off ($etrOptions, put back afterwards)"
echo "installed size: trigger-rally $(size trigger-rally trigger-rally-data) MiB, extremetuxracer $(size extremetuxracer extremetuxracer-data) MiB"
