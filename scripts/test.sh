#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test through CTest. Rendering tests need a display: Xvfb is started when there is none.
# Then every reader of outside input is fuzzed for a few seconds (clang's libFuzzer, build/fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOMINOES_SANITIZE=ON -DDOMINOES_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
# A test must fail twice to fail the run: under a loaded machine the leak checker's own tracer
# crashes now and then (about one run in a hundred of the interface drawing tests) at the exit of a
# process whose test has passed, reading a bogus dynamic-TLS range of the main thread. A failure that
# repeats still fails, and the first one stays in the log.
ctest_command=(ctest --test-dir build/test --output-on-failure --repeat until-pass:2 -j "$jobs" "$@")
if [ -z "${DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1280x24" "${ctest_command[@]}"
else
  "${ctest_command[@]}"
fi

# A short run from the corpora the earlier runs grew; tools/fuzz_long/fuzz_long.sh is the long one.
scripts/fuzz.sh --seconds 10 --jobs "$jobs"
