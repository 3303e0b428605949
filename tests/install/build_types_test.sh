#!/usr/bin/env bash
# A packager's build of the program alone (no tests) in a scratch folder, once per build type,
# with warnings as errors: the optimizer sees other code at each level, and GCC warns at one level
# where it is silent at another. Release is the default; name more to check them by hand.
#
# usage: tests/install/build_types_test.sh [build type...]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ $# -gt 0 ] || set -- Release

for type in "$@"; do
  log="$work/$type.log"
  if ! { cmake -S "$source_dir" -B "$work/$type" -DCMAKE_BUILD_TYPE="$type" -DVELLICOR_TESTS=OFF \
           -DVELLICOR_WERROR=ON &&
         cmake --build "$work/$type" --target vellicor -j"$(nproc)"; } >"$log" 2>&1; then
    { grep -E -B 12 -A 2 ': (error|warning):' "$log" | head -n 80 || true; tail -n 5 "$log"; } >&2
    echo "build types: the program does not build in $type" >&2
    exit 1
  fi
  [ -x "$work/$type/bin/vellicor" ] || { echo "build types: no program after the $type build" >&2; exit 1; }
  echo "build types: the program builds in $type with warnings as errors"
done
