#!/usr/bin/env bash
# A character made and saved in the real window: the real program, started from a copy of its
# folder, gets the keys a player types (C, the seven values of the worked example, S, a name)
# and writes the four files of the character, byte for byte those of the headless sessions;
# then Q ends it.
source "$(dirname "$0")/lib.sh"
start_x_server

GOLDEN="$(cd "$(dirname "$0")/../golden" && pwd)"
copy_program_folder

start_vellicor "$FOLDER"

# A few keys at a time with a pause after each group, so that the program's key ring (15 keys)
# never holds more than a handful.
type_keys() {
    xdotool key --clearmodifiers --delay 30 "$@"
    sleep 0.3
}
digits() { echo "$1" | sed 's/./& /g'; }

type_keys c
for value in 14 12 15 16 9 17 8; do
    # shellcheck disable=SC2046
    type_keys $(digits "$value") Return
done
type_keys s
type_keys A r n v a l d Return

stem="$FOLDER/data/Arnvald        "
for i in $(seq 100); do
    [ "$(stat -c %s "$stem.pc4" 2>/dev/null || echo 0)" = 4088 ] && break
    sleep 0.1
done
names=$(cd "$FOLDER/data" && ls -1 | tr '\n' '|')
[ "$names" = "Arnvald        .pc1|Arnvald        .pc2|Arnvald        .pc3|Arnvald        .pc4|" ] &&
    pass "the four files of Arnvald, the name with its eight blanks" ||
    fail "the data folder holds [$names]"

printf '2,0,0,"Arnvald        ","Click/Homeland ","Click/Occupatio",1,0\r\n' >"$WORK/expected.pc1"
for extension in pc1 pc2 pc3 pc4; do
    expected="$GOLDEN/arnvald.$extension"
    [ "$extension" = pc1 ] && expected="$WORK/expected.pc1"
    if cmp "$expected" "$stem.$extension" >"$WORK/cmp.out" 2>&1; then
        pass "the .$extension holds exactly the expected bytes"
    else
        fail "the .$extension: $(cat "$WORK/cmp.out")"
    fi
done

type_keys q
expect_exit "$PROGRAM_PID" 0 "Q ends the program with status 0"
finish
