#!/usr/bin/env bash
# The long fuzzing campaign: every libFuzzer target for a while, a few side by side, growing the
# corpora that the short run of the test suite starts from (build/fuzz/corpus/). Prints each
# target's executions and crash files; exits 1 when some target crashed.
#
#   tools/fuzz_long/fuzz_long.sh [--minutes-per-target M] [--jobs J] [target...]
#
# Defaults: 10 minutes per target, 4 targets at once (an hour of fuzzing in all, about a quarter
# of an hour of waiting).
set -euo pipefail
cd "$(dirname "$0")/../.."
minutes=10
jobs=4
rest=()
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes-per-target) minutes="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) rest+=("$1"); shift ;;
  esac
done
exec scripts/fuzz.sh --seconds $((minutes * 60)) --jobs "$jobs" "${rest[@]}"
