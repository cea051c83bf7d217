#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (their own build folder, build/fuzz) and runs each for a
# while with its seeds and dictionary. Seeds come from content/ and fuzz/corpus/; what a run learns
# is kept in build/fuzz/corpus/ for the next run. A crash is written to build/fuzz/crashes/<target>/
# and makes the script exit 1; turn it into a test case and fix the fault.
#
#   scripts/fuzz.sh [--seconds N] [--jobs J] [target...]
#
# --seconds: per target (default 15); --jobs: targets run side by side (default 1). Targets:
# script options store levels templates layouts (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=15
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(script options store levels templates layouts)

scripts/install-deps.sh
build=build/fuzz
if [ ! -f "$build/build.ninja" ]; then
  # -O1 with line tables: quick to build, and a crash's stack names its lines.
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1" \
    -DCMAKE_C_FLAGS_RELEASE="-O1 -g1" -DDOMINOES_FUZZ=ON -DDOMINOES_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "${FUZZ_BUILD_JOBS:-$(nproc)}" --target $(printf 'fuzz_%s ' "${targets[@]}")

# Seeds of each target: the content files its reader reads in the game, or hand-made ones (a second
# corpus folder, which libFuzzer reads and never writes).
seeds() {
  case "$1" in
    levels) echo "-seed_inputs=content/levels.json" ;;
    templates) echo "-seed_inputs=content/packs.json,content/effects.json,content/characters.json" ;;
    layouts) echo "-seed_inputs=$(ls content/screens/*.json | paste -sd, -)" ;;
    *) echo "fuzz/corpus/$1" ;;
  esac
}

run_one() {
  local target="$1" corpus="$build/corpus/$1" crashes="$build/crashes/$1" log="$build/logs/$1.log"
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"
  # The content files are large; a quarter of a megabyte lets every seed in whole.
  "$build/fuzz/fuzz_$target" "$corpus" $(seeds "$target") -dict="fuzz/dict/$target.dict" \
    -max_total_time="$seconds" -max_len=262144 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crashes/" >"$log" 2>&1 || true
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  local found
  found=$(find "$crashes" -type f | wc -l)
  echo "fuzz_$target: ${execs:-0} executions in ${seconds}s, $found crash file(s) in $crashes"
  [ "$found" -eq 0 ] || { tail -40 "$log"; return 1; }
}

failed=0
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
