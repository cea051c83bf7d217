#!/usr/bin/env bash
# CPU use of the game at rest on its home screen, in a window under software GL (Xvfb, Mesa's
# llvmpipe), as a share of one core: the game runs windowed, the first seconds (start-up, the
# screen's slide-in) are left out, then its user and system time over a span of real time is read
# from /proc. Each run starts afresh as a player who has answered the consent question (so the
# home screen itself is measured, not the first start's question); RUNS runs (3 unless set), then
# their min, median and max.
# Usage: [RUNS=N] scripts/idle-cpu.sh [BUILD_DIR] [SECONDS] [extra game options...]
set -euo pipefail
build="${1:-build/test}"; span="${2:-10}"; shift 2 || true
exe="$build/dominoes"
runs="${RUNS:-3}"
# One run: prints the share of one core in percent.
measure() {
  local data; data="$(mktemp -d "${TMPDIR:-/tmp}/idle-cpu-XXXXXX")"
  "$exe" --data-dir "$data" --set-pref ADS_CONSENT_ANSWERED=1 "$@" >"$data/log" 2>&1 &
  local pid=$!
  sleep 4
  local hz; hz=$(getconf CLK_TCK)
  read -r u0 s0 < <(awk '{print $14, $15}' "/proc/$pid/stat")
  sleep "$span"
  read -r u1 s1 < <(awk '{print $14, $15}' "/proc/$pid/stat")
  kill -TERM "$pid"; wait "$pid" || true
  rm -rf "$data"
  awk -v u=$((u1 - u0)) -v s=$((s1 - s0)) -v hz="$hz" -v t="$span" \
    'BEGIN { printf "%.1f\n", 100 * (u + s) / hz / t }'
}
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1280x24" "$0" "$build" "$span" "$@"
fi
results=()
for ((i = 1; i <= runs; i++)); do
  r="$(measure "$@")"
  echo "run $i: $r% of one core over $span s"
  results+=("$r")
done
printf '%s\n' "${results[@]}" | sort -n | awk '{ v[NR] = $1 } END {
  m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
  printf "min %.1f%%, median %.1f%%, max %.1f%% of one core (%d runs)\n", v[1], m, v[NR], NR }'
