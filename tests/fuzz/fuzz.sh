#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, starting from seeds (the
# golden character files, batch files with hostile names). A crash, a sanitizer report or a
# failed check stops the run with a non-zero status and leaves the input that caused it in the
# fuzz build folder.
#
# usage: tests/fuzz/fuzz.sh <program build folder> <fuzz build folder> [seconds per target]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
program_build=$(cd "${1:?usage: fuzz.sh <program build folder> <fuzz build folder> [seconds]}" && pwd)
fuzz_build=${2:?usage: fuzz.sh <program build folder> <fuzz build folder> [seconds]}
seconds=${3:-20}

cmake -S "$source_dir/tests/fuzz" -B "$fuzz_build" -DCMAKE_CXX_COMPILER=clang++-16 \
  -DVELLICOR_BUILD_DIR="$program_build" >/dev/null
cmake --build "$fuzz_build" -j"$(nproc)"
fuzz_build=$(cd "$fuzz_build" && pwd)

golden="$source_dir/tests/golden"
pc1='2,0,0,"B              ","Click/Homeland ","Click/Occupatio",1,0\r\n'
seeds_of() { rm -rf "$fuzz_build/seeds/$1" && mkdir -p "$fuzz_build/seeds/$1" && echo "$fuzz_build/seeds/$1"; }

# Loading one character: the worked example whole, with fewer files, and with a roster that
# must grow.
seeds=$(seeds_of character_files_fuzz)
{ printf '\001'; printf "$pc1"; printf '|pc|'; cat "$golden/arnvald.pc2"; printf '|pc|'
  cat "$golden/arnvald.pc3"; printf '|pc|'; cat "$golden/arnvald.pc4"; } >"$seeds/whole"
{ printf '\012'; printf "${pc1/1,0/1,1}"; printf '|pc|'; cat "$golden/arnvald.pc2"; } >"$seeds/pc1_pc2"
{ printf '\000'; printf "$pc1"; } >"$seeds/pc1_only"

# Loading a batch: the roster before, what the data folder holds of A, B and C, the batch file
# (quoted, plain, hostile and many names), a made .pc1 (one naming a character whose name is not
# ASCII) and sets copied under another name. The names that climb out of the data folder reach
# the outsider the target keeps beside it, once by a listed name and once by the name in a .pc1.
seeds=$(seeds_of batch_load_fuzz)
printf '\003\001\004\005"A              "\r\n"B              "\r\n"C              "\r\n' >"$seeds/quoted"
printf '\000\001\002\006A\r\nB,C\r\n../x\r\n"/etc/passwd"\r\nA\\B\r\n"A"B"\r\n\000\r\n' >"$seeds/hostile"
printf '\000\001\001\001../A\r\n..\\A\r\n../../A\r\n..\\..\\A\r\n./../A\r\n"data/../../A"\r\n' >"$seeds/outside"
{ printf '\012\003\003\003A\nB\nC\n|pc|'; printf "${pc1//B  /A  }"; } >"$seeds/made_pc1"
{ printf '\001\003\000\000A\n|pc|'; printf "${pc1//B    /..\\\\A}"; } >"$seeds/made_pc1_outside"
{ printf '\012\001\001\001'; for i in $(seq 12); do printf 'A\r\n'; done; } >"$seeds/grows"
printf '\003\001\007\007A\r\nB\r\nC\r\n' >"$seeds/copies"
printf '\012\003\003\003A\nB\nC\n|pc|2,0,0,"\306rnvald","Sartar","Farmer",1,1\r\n' >"$seeds/made_pc1_accented"

# Saving and loading back: the input is read as numbers, so any bytes start it.
seeds=$(seeds_of save_round_trip_fuzz)
for i in $(seq 0 255); do printf "\\$(printf %03o "$i")"; done >"$seeds/counting"
for i in $(seq 255 -1 0); do printf "\\$(printf %03o "$i")"; done >"$seeds/counting_down"
printf '\001%.0s' $(seq 96) >"$seeds/ones"

# Inputs that once found a fault stay among the seeds, so every run tries them first.
for inputs in "$source_dir"/tests/fuzz/inputs/*/; do
  cp "$inputs"* "$fuzz_build/seeds/$(basename "$inputs")/"
done

cd "$fuzz_build"
# Each target works in a folder of its own, so every path it is given is absolute. The two that
# keep a started program and a model between inputs leave leaks to the check at exit: the
# fuzzer's own search for a leak in every input would run most inputs twice.
run_target() {
  local target=$1 max_len=$2 leaks=$3 log="$fuzz_build/$1.log"
  mkdir -p "$fuzz_build/corpus/$target"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "./$target" -max_total_time="$seconds" -max_len="$max_len" -detect_leaks="$leaks" -timeout=30 \
    -print_final_stats=1 \
    -artifact_prefix="$fuzz_build/$target-" "$fuzz_build/corpus/$target" "$fuzz_build/seeds/$target" \
    >"$log" 2>&1; then
    echo "$target: $(sed -n 's/^stat::number_of_executed_units: *//p' "$log") inputs in ${seconds} s, no fault"
  else
    tail -n 60 "$log" >&2
    echo "$target: FAILED (the whole log: $log)" >&2
    return 1
  fi
}
run_target character_files_fuzz 16384 1
run_target batch_load_fuzz 1024 0
run_target save_round_trip_fuzz 512 0
