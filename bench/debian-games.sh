#!/bin/sh
# The same figures for an open-source driving game packaged in Debian, on the
# same machine and in the same conditions as render.sh (Xvfb, Mesa llvmpipe
# with LP_NUM_THREADS=2, two pinned cores, 1280x720): frame times of its menu
# (Mesa's own frame-time counter, dumped to a file), its peak memory there and
# its installed size. The game is not a dependency of this project: when it is
# missing this prints how to install it and stops without failing.
# Usage: sh bench/debian-games.sh [BUILD_DIR]   (the build folder is not used)
set -eu
game=/usr/games/trigger-rally
if [ ! -x "$game" ]; then
  echo "debian-games.sh: Trigger Rally is not installed (sudo apt-get install trigger-rally); skipped"
  exit 0
fi
command -v xvfb-run >/dev/null || { echo "debian-games.sh: xvfb-run is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cores=""
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then cores="taskset -c 0,1"; fi

# A private home; the game writes its settings there on its first start, and
# the measured run has them at 1280x720 in a window.
export HOME="$work/home"
mkdir -p "$HOME" "$work/hud"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe LP_NUM_THREADS=2 ALSOFT_DRIVERS=null
xvfb-run -a -s "-screen 0 1920x1080x24" timeout 4 "$game" >/dev/null 2>&1 || true
for config in "$HOME"/.local/share/trigger-rally/*.config; do
  [ -f "$config" ] || { echo "debian-games.sh: the game wrote no settings under $HOME" >&2; exit 1; }
  sed -i 's/width="[0-9]*"/width="1280"/; s/height="[0-9]*"/height="720"/; s/fullscreen="yes"/fullscreen="no"/' "$config"
done

export GALLIUM_HUD=frametime GALLIUM_HUD_DUMP_DIR="$work/hud" GALLIUM_HUD_VISIBLE=false
$cores xvfb-run -a -s "-screen 0 1920x1080x24" sh -c '
  "$1" >/dev/null 2>&1 &
  pid=$!
  sleep 12
  grep VmHWM "/proc/$pid/status" > "$2/peak" || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true' sh "$game" "$work"

times="$work/hud/frametime_(ms)"
[ -s "$times" ] || { echo "debian-games.sh: Mesa wrote no frame times (GALLIUM_HUD_DUMP_DIR)" >&2; exit 1; }
# The first 20 frames are its loading.
tail -n +21 "$times" | sort -n > "$work/sorted"
median=$(awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}' "$work/sorted")
p95=$(awk '{a[NR]=$1} END{print a[int(NR*0.95)]}' "$work/sorted")
peak=$(awk '{print $2}' "$work/peak" 2>/dev/null || echo 0)
size=$(dpkg-query -W -f='${Installed-Size}\n' trigger-rally trigger-rally-data 2>/dev/null | awk '{s+=$1} END{print s+0}')

echo "Trigger Rally $(dpkg-query -W -f='${Version}' trigger-rally 2>/dev/null), its menu at 1280x720, llvmpipe on 2 cores:"
echo "  median frame ${median} ms, p95 ${p95} ms ($(wc -l < "$work/sorted") frames)"
echo "  peak memory in its menu: $((peak / 1024)) MiB"
echo "  installed size (trigger-rally + trigger-rally-data): $((size / 1024)) MiB"
