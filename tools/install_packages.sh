#!/usr/bin/env bash
# Installs the Debian packages that are missing; quiet when all are there, and asks for
# administrator rights (sudo) only when something has to be installed.
#
#   tools/install_packages.sh           what building and running the program needs (./run.sh)
#   tools/install_packages.sh --tests   that, and what the tests, benchmarks and fuzzing add (./test.sh)
set -euo pipefail

program_packages=(
  g++ cmake make pkg-config
  freeglut3-dev libglew-dev libglu1-mesa-dev libgl1-mesa-dev libx11-dev libgl1-mesa-dri
  liblodepng-dev xfonts-terminus pcf2bdf
)
test_packages=(
  libgtest-dev libbenchmark-dev
  clang-16 libclang-rt-16-dev
  xvfb xauth xdotool x11-utils x11-xkb-utils imagemagick libxtst-dev
)

packages=("${program_packages[@]}")
case "${1:-}" in
  "") ;;
  --tests) packages+=("${test_packages[@]}") ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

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
