#!/usr/bin/env bash
# An N typed in the real window right behind the key that raises the error dialog, before the
# dialog could be seen, and an N held down from then on: the dialog's No would end the program.
# Neither the N nor its auto-repeats answer anything: the program still runs and the dialog
# waits; Y then goes on to the sheet, where the N makes no new character either. Two ways there:
# Ctrl+L, a missing batch name and Enter; S on a named character without a data folder.
source "$(dirname "$0")/lib.sh"
start_x_server

FOLDER="$WORK/folder"
cp -r "$BIN_DIR" "$FOLDER"
rm -rf "$FOLDER/data"

# expected_picture (lib.sh) draws what the window must show, every dialog answered Yes.

BATCH_NAME=(--type $'\x0c' --type absent)
BATCH=("${BATCH_NAME[@]}" --type $'\r')
TWICE=("${BATCH[@]}" "${BATCH[@]}")
# The unnamed character's save asks its name, fails (dialog 2) and shows its message 3 seconds.
NAMING=("${TWICE[@]}" --type s --type $'Arnvald\r')
NAMED=("${NAMING[@]}" --wait 4)
expected_picture start
expected_picture batch_name "${BATCH_NAME[@]}"
expected_picture batch_error "${BATCH[@]}" --dialog 0
expected_picture batch_after "${BATCH[@]}"
expected_picture batch_error_again "${BATCH[@]}" "${BATCH_NAME[@]}" --type $'\r' --dialog 1
expected_picture batch_after_again "${TWICE[@]}"
expected_picture name_error "${NAMING[@]}" --dialog 2
expected_picture named "${NAMED[@]}"
expected_picture save_error "${NAMED[@]}" --type s --dialog 3
expected_picture save_after "${NAMED[@]}" --type s --wait 4

still_running() {
    kill -0 "$PROGRAM_PID" 2>/dev/null && pass "$1: the program still runs" ||
        fail "$1: the program ended"
}

# Waits up to 10 seconds until the window has been sent three presses of N, the press and its
# auto-repeats, as counted by a second client that watches the window's keys from $1.
expect_repeats_of_n() {
    local watched=$1 i presses=0
    for i in $(seq 100); do
        presses=$(awk '/^KeyPress/ {press = 1} /^KeyRelease/ {press = 0}
            press && /keysym 0x6e, n\)/ {count++} END {print count + 0}' "$watched")
        [ "$presses" -ge 3 ] && { pass "N held down repeats"; return 0; }
        sleep 0.1
    done
    fail "N held down: $presses presses seen, no repeats"
}

# One case: the keys given, then N at once, tapped or held down (its repeats sent while the
# dialog stands, then let go); the dialog shows as $3.png, and after Y the window shows $4.png.
# The program is stopped while they are typed, so that N is certainly pressed before the dialog
# could be drawn, however the machine is loaded.
n_typed_with() {
    local what=$1 n=$2 dialog=$3 after=$4
    shift 4
    kill -STOP "$PROGRAM_PID"
    if [ "$n" = tap ]; then
        xdotool key --clearmodifiers --delay 0 "$@" n || fail "xdotool key $* n"
        kill -CONT "$PROGRAM_PID"
    else
        xev -id "$WINDOW" -event keyboard >"$WORK/keys_seen" 2>&1 &
        local watcher=$!
        STARTED_PIDS+=("$watcher")
        xdotool key --clearmodifiers --delay 0 "$@" keydown n || fail "xdotool key $* keydown n"
        kill -CONT "$PROGRAM_PID"
        expect_repeats_of_n "$WORK/keys_seen"
        xdotool keyup n
        kill "$watcher"
    fi
    expect_picture "$WINDOW" "$WORK/$dialog.png" 10 "$what: the dialog waits"
    still_running "$what"
    xdotool key --clearmodifiers y
    expect_picture "$WINDOW" "$WORK/$after.png" 10 "$what: Y goes on to the sheet, no new character"
    still_running "$what, after Y"
}

# Ctrl+L and the missing batch's name, Enter not yet typed.
type_batch_name() {
    xdotool key --clearmodifiers ctrl+l
    xdotool key --clearmodifiers --delay 30 a b s e n t
    expect_picture "$WINDOW" "$WORK/batch_name.png" 10 "Ctrl+L asks the batch name"
}

start_vellicor "$FOLDER"
expect_picture "$WINDOW" "$WORK/start.png" 10 "the main menu is up"
type_batch_name
n_typed_with "Enter at a missing batch name, N tapped" tap batch_error batch_after Return
type_batch_name
n_typed_with "Enter at a missing batch name, N held" hold batch_error_again batch_after_again Return

xdotool key --clearmodifiers s
xdotool key --clearmodifiers --delay 30 A r n v a l d Return
expect_picture "$WINDOW" "$WORK/name_error.png" 10 "S on the unnamed character asks its name and fails"
xdotool key --clearmodifiers y
expect_picture "$WINDOW" "$WORK/named.png" 10 "after Yes the main menu shows Arnvald"
n_typed_with "S on a named character without a data folder, N tapped" tap save_error save_after s

[ ! -e "$FOLDER/data" ] && pass "no data folder was made" || fail "a data folder appeared"
xdotool key --clearmodifiers q
expect_exit "$PROGRAM_PID" 0 "Q ends the program with status 0"
finish
