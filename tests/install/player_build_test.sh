#!/usr/bin/env bash
# A player's first ./run.sh on a fresh clone, with a package manager that reports nothing
# installed: it asks for no package of the test tool-chain, configures a build that looks for
# neither GoogleTest nor Google Benchmark, builds the program and starts it (here without a
# display, so the program says so and ends), with warnings left as warnings. Then, once the
# maintainers' configuration of the same folder has built it with warnings as errors, a second
# ./run.sh keeps that configuration and rebuilds nothing of the program.
#
# usage: tests/install/player_build_test.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "player build: $*" >&2; exit 1; }

# The clone: every file git would hand over, as it stands in the working tree.
tree="$work/tree"
mkdir -p "$tree"
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
  xargs -0 cp --parents -t "$tree" 2>/dev/null) || true
[ -f "$tree/run.sh" ] || fail "could not copy the sources"

# A package manager with nothing installed, which notes what it is asked to install.
fake="$work/fake-bin"
mkdir -p "$fake"
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/apt.log" >"$fake/apt-get"
printf '#!/bin/sh\nexec "$@"\n' >"$fake/sudo"
chmod +x "$fake"/*

status=0
(cd "$tree" && env -u DISPLAY PATH="$fake:$PATH" ./run.sh) >"$work/run.log" 2>&1 || status=$?
grep -q 'cannot open the X display' "$work/run.log" ||
  { cat "$work/run.log" >&2; fail "./run.sh did not build and start the program (status $status)"; }

asked=$(grep '^install' "$work/apt.log" || true)
for p in freeglut3-dev libglew-dev liblodepng-dev xfonts-terminus pcf2bdf; do
  [[ " $asked " == *" $p "* ]] || fail "the program's package $p was not asked for: $asked"
done
for p in libgtest-dev libbenchmark-dev clang-16 libclang-rt-16-dev xvfb xauth xdotool \
         x11-utils x11-xkb-utils imagemagick; do
  [[ " $asked " != *" $p "* ]] || fail "./run.sh asked for the test package $p"
done

cache="$tree/build/CMakeCache.txt"
! grep -qE '^(GTest_DIR|benchmark_DIR)' "$cache" || fail "the player's build looked for a test library"
[ ! -e "$tree/build/tests" ] || fail "the player's build set up the tests"
commands="$tree/build/compile_commands.json"
grep -q -- '-Wall -Wextra' "$commands" || fail "the player's build does not show the warnings"
! grep -q -- '-Werror' "$commands" || fail "the player's build turns warnings into errors"
# With both libraries forbidden, the player's configuration still stands.
cmake --no-warn-unused-cli -S "$tree" -B "$work/no-test-libraries" -DVELLICOR_TESTS=OFF -DVELLICOR_BENCH=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null ||
  fail "the build without tests still needs GoogleTest or Google Benchmark"

# ./test.sh's configuration of the same folder builds the program again, with warnings as
# errors; ./run.sh after it keeps that configuration and the program stays as built.
program="$tree/build/bin/vellicor"
cmake -S "$tree" -B "$tree/build" -DVELLICOR_TESTS=ON -DVELLICOR_BENCH=ON -DVELLICOR_WERROR=ON >/dev/null
cmake --build "$tree/build" --target vellicor -j"$(nproc)" >/dev/null
before=$(stat -c %.9Y.%s "$program")
(cd "$tree" && env -u DISPLAY PATH="$fake:$PATH" ./run.sh) >/dev/null 2>&1 || true
grep -q '^VELLICOR_TESTS:BOOL=ON' "$cache" || fail "./run.sh turned the maintainers' tests off"
grep -q '^VELLICOR_WERROR:BOOL=ON' "$cache" || fail "./run.sh turned the maintainers' warnings as errors off"
[ "$(stat -c %.9Y.%s "$program")" = "$before" ] || fail "the program was built again for nothing"
echo "player build: ./run.sh installs and builds only the program"
