#!/usr/bin/env bash
# Starts the windowed game where no sound card can be opened (ALSA asked for a device that is not
# there) and checks the terminal: the game's own one-line warning, none of the sound library's lines.
set -euo pipefail
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=alsa AUDIODEV=tarquel_no_such_device \
  "$game" --frames 3 --screen 64x64 --data-dir "$work/data" >"$work/out" 2>"$work/err" || {
  echo "the game failed to start:"; cat "$work/err"; exit 1; }
if ! grep -q "Audio: no output device could be opened" "$work/err"; then
  echo "missing the game's warning; stderr was:"; cat "$work/err"; exit 1
fi
if grep -q "ALSA lib" "$work/err"; then
  echo "the sound library printed its own lines:"; grep "ALSA lib" "$work/err"; exit 1
fi
echo "1 passed, 0 failed"
