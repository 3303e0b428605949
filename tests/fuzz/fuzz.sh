#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it for a bounded time, starting from seeds made
# of the golden character files. A crash, a sanitizer report or a failed check stops the run
# with a non-zero status and leaves the input that caused it in the fuzz build folder.
#
# usage: tests/fuzz/fuzz.sh <program build folder> <fuzz build folder> [seconds]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
program_build=$(cd "${1:?usage: fuzz.sh <program build folder> <fuzz build folder> [seconds]}" && pwd)
fuzz_build=${2:?usage: fuzz.sh <program build folder> <fuzz build folder> [seconds]}
seconds=${3:-20}

cmake -S "$source_dir/tests/fuzz" -B "$fuzz_build" -DCMAKE_CXX_COMPILER=clang++-16 \
  -DVELLICOR_BUILD_DIR="$program_build" >/dev/null
cmake --build "$fuzz_build" -j"$(nproc)"
fuzz_build=$(cd "$fuzz_build" && pwd)

# Seeds: the worked example whole, with fewer files, and with a roster that must grow.
golden="$source_dir/tests/golden"
seeds="$fuzz_build/seeds"
rm -rf "$seeds" && mkdir -p "$seeds"
pc1='2,0,0,"B              ","Click/Homeland ","Click/Occupatio",1,0\r\n'
{ printf '\001'; printf "$pc1"; printf '|pc|'; cat "$golden/arnvald.pc2"; printf '|pc|'
  cat "$golden/arnvald.pc3"; printf '|pc|'; cat "$golden/arnvald.pc4"; } >"$seeds/whole"
{ printf '\012'; printf "${pc1/1,0/1,1}"; printf '|pc|'; cat "$golden/arnvald.pc2"; } >"$seeds/pc1_pc2"
{ printf '\000'; printf "$pc1"; } >"$seeds/pc1_only"

corpus="$fuzz_build/corpus"
mkdir -p "$corpus"
cd "$fuzz_build"
# The target works in a folder of its own, so every path it is given is absolute.
log="$fuzz_build/character_files_fuzz.log"
if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./character_files_fuzz -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$fuzz_build/" "$corpus" "$seeds" >"$log" 2>&1; then
  echo "character_files_fuzz: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") inputs in ${seconds} s, no fault"
else
  tail -n 60 "$log" >&2
  echo "character_files_fuzz: FAILED (the whole log: $log)" >&2
  exit 1
fi
