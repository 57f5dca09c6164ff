#!/bin/sh
# Runs every fuzzer for SECONDS seconds at once, one core each, and prints
# per fuzzer the inputs run and whether it found a fault. Found inputs are
# kept in BUILD/fuzz-artifacts/TARGET/; copy each into
# tests/engine/fuzz/cases/TARGET/ once fixed, so `make test` replays it.
# Usage: fuzz/run.sh BUILD SECONDS
set -u
build=$1
seconds=$2
src=$(cd "$(dirname "$0")" && pwd)
bin=$build/fuzz

mkdir -p "$build/fuzz-seeds/store"
[ -f "$build/fuzz-seeds/store/settings.db" ] || "$bin/fuzz_store_seed" "$build/fuzz-seeds/store/settings.db"

# target, seed folder, longest input (bytes), dictionary, seconds one input may take
run_one() {
  target=$1 seeds=$2 maxlen=$3 dict=$4 timeout=$5
  corpus=$build/fuzz-corpus/$target
  artifacts=$build/fuzz-artifacts/$target
  mkdir -p "$corpus" "$artifacts"
  set -- -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -max_len="$maxlen" \
    -print_final_stats=1 -artifact_prefix="$artifacts/"
  [ -n "$dict" ] && set -- "$@" -dict="$src/$dict"
  "$bin/fuzz_$target" "$@" "$corpus" "$seeds" > "$build/fuzz-$target.log" 2>&1
  echo $? > "$build/fuzz-$target.status"
}

# A scene near the load budget, played, takes up to 2 s in a release build and twenty
# times that under the sanitizers: longer than that is a hang.
run_one sceneFile "$src/seeds/scene" 32768 scene.dict 60 &
run_one driver "$src/seeds/driver" 4096 driver.dict 10 &
run_one config "$src/seeds/config" 4096 "" 10 &
run_one store "$build/fuzz-seeds/store" 65536 "" 10 &
wait

failed=0
for target in sceneFile driver config store; do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$target.log")
  status=$(cat "$build/fuzz-$target.status")
  found=$(ls "$build/fuzz-artifacts/$target" | wc -l)
  echo "$target: ${runs:-?} inputs in $seconds s, exit $status, $found fault input(s) in $build/fuzz-artifacts/$target"
  [ "$status" = 0 ] && [ "$found" = 0 ] || failed=1
done
exit $failed
