#!/bin/sh
# The countdown's spare on every level: the autopilot drives each of the 40
# campaign levels with the slowest cart (cart 0), headless, and the table
# gives the seconds left on the countdown at the completion panel and their
# share of the countdown. The figures are the game's own, frame for frame:
# the same build gives the same table on every machine.
# Usage: sh bench/spare.sh [BUILD_DIR] [OTHER_GAME]
# OTHER_GAME, a santa-cart with its scenes/ and data/ beside it (an earlier
# build), plays the same levels in turn, level by level (A B A B ...), and
# gets a column of its own.
set -eu
build="${1:-build/release}"
other="${2:-}"
game="$build/santa-cart"
[ -x "$game" ] || { echo "spare.sh: no game at $game (build first)" >&2; exit 1; }
[ -z "$other" ] || [ -x "$other" ] || { echo "spare.sh: no game at $other" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds left when level $2 of mode $1 was completed by game $3 ("failed" or "none" otherwise).
left() {
  rm -rf "$work/data"
  mkdir -p "$work/data"
  key=LevelIndex
  [ "$1" = 2 ] && key=LevelIndex2
  printf 'store Mode %s\nstore %s %s\nstore CartNo 0\nload Scene_1\nautopilot on\nrun 150\n%s\n%s\n%s\nquit 0\n' \
    "$1" "$key" "$2" "get LevelManager.Complete_Panel.shown" "get LevelManager.OverPanel.shown" "get GameTime.Seconds" \
    >"$work/script"
  "$3" --headless --scene none --data "$work/data" --script "$work/script" 2>/dev/null |
    awk -F'"value":' '/Complete_Panel.shown/ { done = ($2 ~ /true/) }
                      /OverPanel.shown/ { failed = ($2 ~ /true/) }
                      /GameTime.Seconds/ { gsub(/[^0-9-].*/, "", $2); s = $2 }
                      END { print failed ? "failed" : (done ? s : "none") }'
}

countdown=80  # levels.json "countdown.seconds"
printf '| level | %s |%s\n' "seconds left (share)" "${other:+ previous build |}"
printf '|---|---|%s\n' "${other:+---|}"
for mode in 1 2; do
  for level in $(seq 1 20); do
    name=Delivery
    [ "$mode" = 2 ] && name=Parking
    a=$(left "$mode" "$level" "$game")
    row="| $name $level | $a ($(awk -v s="$a" -v c="$countdown" 'BEGIN { printf (s ~ /^-?[0-9]+$/) ? "%.0f %%" : "-", 100 * s / c }')) |"
    if [ -n "$other" ]; then
      b=$(left "$mode" "$level" "$other")
      row="$row $b ($(awk -v s="$b" -v c="$countdown" 'BEGIN { printf (s ~ /^-?[0-9]+$/) ? "%.0f %%" : "-", 100 * s / c }')) |"
    fi
    echo "$row"
  done
done
