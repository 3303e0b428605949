#!/usr/bin/env bash
# Installs what is missing (the program's packages and the test tool-chain), builds everything
# and runs every test: once as built for players, once under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/install_packages.sh --tests
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLICOR_TESTS=ON -DVELLICOR_BENCH=ON \
  -DVELLICOR_WERROR=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

# A player's ./run.sh on a fresh clone: only the program's packages, no test library looked for.
bash tests/install/player_build_test.sh
# A packager's Release build of the program alone, at -O3, where GCC warns as it does not at -O2.
bash tests/install/build_types_test.sh Release

# Loading a character, loading a batch, and saving and loading back, under clang's libFuzzer for
# a bounded time each (built apart, on the generated sources of the build above).
bash tests/fuzz/fuzz.sh build build-fuzz 20

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELLICOR_SANITIZE=ON -DVELLICOR_TESTS=ON \
  -DVELLICOR_BENCH=OFF -DVELLICOR_WERROR=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --output-on-failure -j"$jobs" -E '^window\.')
