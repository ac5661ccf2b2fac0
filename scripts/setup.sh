#!/usr/bin/env bash
# Installs every Debian package Vantage needs to build, run and test (clang
# for the fuzz targets, python3 for the soak and the content generators).
# The arm64 cross build installs its own in scripts/cross-arm64.sh.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang-format python3
  libbullet-dev librecast-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libepoxy-dev libglm-dev
  libdbus-1-dev libsqlite3-dev sqlite3 libcurl4-openssl-dev libpugixml-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-dejavu-core xvfb xauth xdotool x11-apps libgl1-mesa-dri libegl1 mesa-utils
  strace clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
