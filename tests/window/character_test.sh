#!/usr/bin/env bash
# A character made and saved in the real window: the real program, started from a copy of its
# folder, gets the keys a player types (C, the seven values of the worked example, S, a name)
# and writes the four files of the character, byte for byte those of the headless sessions. A
# click made on the removal question that follows is not carried out on the sheet after N; then
# Q ends it.
source "$(dirname "$0")/lib.sh"
start_x_server

GOLDEN="$(cd "$(dirname "$0")/../golden" && pwd)"
copy_program_folder

# The sheet after the save, R, a click on the question where the sheet's name field stands, and
# N, as the headless host draws it from a folder like the one the window's program starts in.
cp -r "$FOLDER" "$WORK/headless"
"$TOOLS/headless_frame" "$WORK/headless" "$WORK/kept_sheet.png" --type c \
    --type $'14\r12\r15\r16\r9\r17\r8\r' --type s --type $'Arnvald\r' --type r --click 40,120 \
    --type n >"$WORK/headless.out" || { fail "headless_frame"; finish; }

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

type_keys r
xdotool mousemove --window "$WINDOW" 40 120 click 1 mousemove 1279 1023
type_keys n
expect_picture "$WINDOW" "$WORK/kept_sheet.png" 10 "N at the removal question shows the sheet"
shown_since=$SECONDS
while [ $((SECONDS - shown_since)) -lt 2 ]; do sleep 0.2; done
expect_picture "$WINDOW" "$WORK/kept_sheet.png" 1 "the click made on the question opens nothing on the sheet"

type_keys q
expect_exit "$PROGRAM_PID" 0 "Q ends the program with status 0"
finish
