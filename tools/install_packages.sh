#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need; quiet when all are there.
set -euo pipefail
packages=(
  g++ cmake make pkg-config
  freeglut3-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dev libx11-dev libgl1-mesa-dri
  liblodepng-dev xfonts-terminus pcf2bdf
  libgtest-dev libbenchmark-dev
  clang-16 libclang-rt-16-dev
  xvfb xauth xdotool x11-utils imagemagick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
