#!/usr/bin/env bash
# Installs the game into a temporary prefix, moves the prefix elsewhere (the game must find its data
# relative to itself), checks the desktop entry and the AppStream metainfo with their validators,
# and runs the installed game headless with the per-user data folder of a fresh home.
set -euo pipefail
build="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/installed-game-XXXXXX")"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/first" >"$work/install.log"
mv "$work/first" "$work/moved"
prefix="$work/moved"

for f in games/tarquel-dominoes share/games/tarquel-dominoes/content/levels.json \
         share/games/tarquel-dominoes/content/screens/home.json share/games/tarquel-dominoes/sounds/button.wav \
         share/games/tarquel-dominoes/fonts/DejaVuSans.ttf share/games/tarquel-dominoes/fonts/DejaVuSans-Bold.ttf \
         share/applications/org.tarquel.Dominoes.desktop share/metainfo/org.tarquel.Dominoes.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.tarquel.Dominoes.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
if [ -n "$(find "$prefix" -name 'dominoes-build-data.json')" ]; then echo "the build folder's note was installed"; exit 1; fi

desktop-file-validate "$prefix/share/applications/org.tarquel.Dominoes.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tarquel.Dominoes.metainfo.xml" >"$work/appstream.log" ||
  { cat "$work/appstream.log"; exit 1; }

# A fresh home: the store must land in its per-user data folder, nowhere else.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$HOME"
cd "$work"
"$prefix/games/tarquel-dominoes" --headless --frames 120 --set-pref TOTALCOINS=42 --report "$work/report.json" \
  >"$work/run.log" 2>&1 || { cat "$work/run.log"; exit 1; }
grep -q '"scene": "Home"' "$work/report.json" || { cat "$work/report.json"; exit 1; }
store="$XDG_DATA_HOME/Tarquel/Dominoes/prefs.db"
[ -f "$store" ] || { echo "no store at $store"; find "$work" -name prefs.db; exit 1; }
# The installed game plays: a level started from the home screen's play button and the first theme.
echo '[{"frame": 60, "click": "playButtonTrans"}, {"frame": 150, "click": "environmentSelectBtn_GREEN"}]' >"$work/script.json"
"$prefix/games/tarquel-dominoes" --headless --frames 300 --set-pref ADS_CONSENT_ANSWERED=1 --script "$work/script.json" --report "$work/play.json" \
  >"$work/play.log" 2>&1 || { cat "$work/play.log"; exit 1; }
grep -q '"scene": "Ingame"' "$work/play.json" || { cat "$work/play.json"; exit 1; }
grep -q '"TOTALCOINS": 42' "$work/play.json" || { echo "the second run did not read the first one's store"; exit 1; }
echo "installed game ran from $prefix"
