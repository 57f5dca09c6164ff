#!/bin/sh
# Runs every benchmark program of a build folder, then every script in bench/
# (the windowed game in render.sh, the headless game in headless.sh, ...).
set -eu
build="${1:-build/release}"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.5
done
for s in bench/*.sh; do
  [ -f "$s" ] || continue
  echo "== $(basename "$s")"
  sh "$s" "$build"
done
