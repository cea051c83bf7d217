#!/usr/bin/env bash
# CPU use of the game at rest on its home screen, in a window under software GL (Xvfb, Mesa's
# llvmpipe), as a share of one core: the game runs windowed, the first seconds (start-up, the
# screen's slide-in) are left out, then its user and system time over a span of real time is read
# from /proc. Usage: scripts/idle-cpu.sh [BUILD_DIR] [SECONDS] [extra game options...]
set -euo pipefail
build="${1:-build/test}"; span="${2:-10}"; shift 2 || true
exe="$build/dominoes"
measure() {
  "$exe" --data-dir "$data" "$@" >"$data/log" 2>&1 &
  local pid=$!
  sleep 4
  local hz; hz=$(getconf CLK_TCK)
  read -r u0 s0 < <(awk '{print $14, $15}' "/proc/$pid/stat")
  sleep "$span"
  read -r u1 s1 < <(awk '{print $14, $15}' "/proc/$pid/stat")
  kill -TERM "$pid"; wait "$pid" || true
  awk -v u=$((u1 - u0)) -v s=$((s1 - s0)) -v hz="$hz" -v t="$span" \
    'BEGIN { printf "%.1f%% of one core (user %.2f s, system %.2f s over %d s)\n", 100 * (u + s) / hz / t, u / hz, s / hz, t }'
}
export LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1280x24" "$0" "$build" "$span" "$@"
fi
data="$(mktemp -d "${TMPDIR:-/tmp}/idle-cpu-XXXXXX")"
trap 'rm -rf "$data"' EXIT
measure "$@"
