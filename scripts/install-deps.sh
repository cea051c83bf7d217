#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test; only those that are missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libgl1-mesa-dri
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libstb-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-comfortaa xvfb xauth sox
  gnuplot-nox desktop-file-utils appstream dpkg-dev
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
