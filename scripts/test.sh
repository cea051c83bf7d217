#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test through CTest. Rendering tests need a display: Xvfb is started when there is none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOMINOES_SANITIZE=ON -DDOMINOES_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
run_ctest() { ctest --test-dir build/test --output-on-failure -j "$jobs" "$@"; }
if [ -z "${DISPLAY:-}" ]; then
  export -f run_ctest
  export jobs
  xvfb-run -a -s "-screen 0 1280x1280x24" bash -c 'run_ctest "$@"' _ "$@"
else
  run_ctest "$@"
fi
