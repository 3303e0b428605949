#!/usr/bin/env bash
# Letters above ASCII typed in the real window: the name "Åsa é" given at SAVE PC is shown and
# stored as the code-page-437 codes of those letters (Å 143, é 130), which the font draws; Ã,
# which the code page lacks, is not entered.
source "$(dirname "$0")/lib.sh"
start_x_server

# Three keys of the test's display type Å, é and Ã (with Shift for the capitals), as on a Nordic
# or French keyboard: no key is bound on the fly while it is typed.
xkbcomp "$DISPLAY" "$WORK/keymap.xkb" 2>/dev/null ||
    { fail "the display's keymap cannot be read"; finish; }
sed -i -e 's/key <AD11> {.*/key <AD11> { [ aring, Aring ] };/' \
    -e 's/key <AD12> {.*/key <AD12> { [ eacute, Eacute ] };/' \
    -e 's/key <AC10> {.*/key <AC10> { [ atilde, Atilde ] };/' "$WORK/keymap.xkb"
xkbcomp -w 0 "$WORK/keymap.xkb" "$DISPLAY" || { fail "the keymap cannot be set"; finish; }

copy_program_folder
NAME=$'\x8fsa \x82'
expected_picture start
expected_picture asked --type s
expected_picture saved --type s --type "$NAME"$'\r'

start_vellicor "$FOLDER"
expect_picture "$WINDOW" "$WORK/start.png" 10 "the main menu is up"
xdotool key --clearmodifiers s
expect_picture "$WINDOW" "$WORK/asked.png" 10 "S asks for the character's name"
xdotool key --clearmodifiers --delay 30 Aring s a space Atilde eacute Return
expect_picture "$WINDOW" "$WORK/saved.png" 10 "the saved name shows as \"Åsa é\" on the sheet"

stem="$FOLDER/data/$NAME          "
printf '2,0,0,"%s          ","Click/Homeland ","Click/Occupatio",0,0\r\n' "$NAME" \
    >"$WORK/expected.pc1"
for i in $(seq 100); do cmp -s "$WORK/expected.pc1" "$stem.pc1" && break; sleep 0.1; done
cmp "$WORK/expected.pc1" "$stem.pc1" >"$WORK/cmp.out" 2>&1 &&
    pass "the .pc1 holds the name as the bytes 8F 's' 'a' ' ' 82" ||
    fail "the .pc1: $(cat "$WORK/cmp.out"; od -c "$FOLDER"/data/*.pc1 | head -n 3)"

xdotool key --clearmodifiers q
expect_exit "$PROGRAM_PID" 0 "Q ends the program with status 0"
finish
