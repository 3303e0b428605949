#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it from its own folder.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install_packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLICOR_BENCH=OFF >/dev/null
cmake --build build --target vellicor -j"$(nproc)"
exec build/bin/vellicor
