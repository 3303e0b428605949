#!/usr/bin/env bash
# Installs what the program needs and is missing, builds the program (without the tests) and
# starts it from its own folder, build/bin.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install_packages.sh
# A first build leaves the tests and benchmarks out (and GoogleTest and Google Benchmark with
# them). A build folder ./test.sh has already set up keeps its options: flipping them would
# only make the next test run configure and build them again.
options=()
[ -f build/CMakeCache.txt ] || options=(-DVELLICOR_TESTS=OFF -DVELLICOR_BENCH=OFF)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build build --target vellicor -j"$(nproc)"
exec build/bin/vellicor
