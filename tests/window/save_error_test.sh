#!/usr/bin/env bash
# A save that fails in the real window (the program's folder has no data folder): the error
# dialog stands whole in the middle of the window, over the screen as the program drew it so
# far. First over the name prompt; then, for the character named by then, over the save screen
# that the program switched to (320 x 275) and had not shown yet, where the window once showed
# a corner of the sheet and no dialog. Yes, by key and by a click on its button, goes on as
# before: the save reports its failure and the main menu comes back.
source "$(dirname "$0")/lib.sh"
start_x_server

FOLDER="$WORK/folder"
cp -r "$BIN_DIR" "$FOLDER"
rm -rf "$FOLDER/data"

# expected_picture (lib.sh) draws what the window must show, every dialog answered Yes.

# S asks the unnamed character's name; the failed save's 3-second message then gives way to
# the main menu.
NAMED=(--type s --type $'Arnvald\r' --wait 4)
expected_picture start
expected_picture prompt --type s
expected_picture first_error --type s --type $'Arnvald\r' --dialog 0
expected_picture named "${NAMED[@]}"
expected_picture second_error "${NAMED[@]}" --type s --dialog 1
expected_picture after "${NAMED[@]}" --type s --wait 4

start_vellicor "$FOLDER"
expect_picture "$WINDOW" "$WORK/start.png" 10 "the main menu is up"
xdotool key --clearmodifiers s
expect_picture "$WINDOW" "$WORK/prompt.png" 10 "S on the unnamed character asks for its name"
xdotool key --clearmodifiers --delay 30 A r n v a l d Return
expect_picture "$WINDOW" "$WORK/first_error.png" 10 \
    "the save's error dialog stands over the name prompt"
xdotool key --clearmodifiers y
expect_picture "$WINDOW" "$WORK/named.png" 10 "after Yes the main menu shows Arnvald"

xdotool key --clearmodifiers s
expect_picture "$WINDOW" "$WORK/second_error.png" 10 \
    "S on the named character: the dialog stands whole in the 320 x 275 window, over the save screen"
read -r _ _ width height < <(window_geometry "$WINDOW")
[ "$width x $height" = "320 x 275" ] && pass "the window has the save screen's size" ||
    fail "the window is $width x $height, the save screen 320 x 275"
read -r yes_x yes_y < <(sed -n 's/^dialog .* Yes=\([0-9]*\),\([0-9]*\).*/\1 \2/p' "$WORK/second_error.out")
if [ -n "${yes_x:-}" ]; then
    xdotool mousemove --window "$WINDOW" "$yes_x" "$yes_y" click 1 mousemove 1279 1023
    expect_picture "$WINDOW" "$WORK/after.png" 10 \
        "a click on the dialog's Yes goes on: the save fails and the main menu comes back"
else
    fail "headless_frame named no Yes button: $(cat "$WORK/second_error.out")"
fi
# Back at the main menu the window has the sheet's size again, and nothing was saved.
[ ! -e "$FOLDER/data" ] && pass "no data folder was made" || fail "a data folder appeared"

xdotool key --clearmodifiers q
expect_exit "$PROGRAM_PID" 0 "Q ends the program with status 0"
finish
