#!/usr/bin/env bash
# The window host under a small probe program: frames shown exactly, keys and mouse states as the
# program receives them, the error dialog answered by key and by mouse, the window following the
# visible screen, Pause, and every way of ending (close button, Alt+F4, Ctrl+Break, a dialog's
# No, a critical error, the program's own status).
source "$(dirname "$0")/lib.sh"
start_x_server

PROBE="$TOOLS/window_probe"
OUT="$WORK/probe.out"
PICTURE="$WORK/probe.png"

# Starts a fresh probe and waits for its window and its first line; sets WINDOW.
start_probe() {
    start_program "$OUT" "$PROBE" "$PICTURE"
    WINDOW=$(find_window "$PROGRAM_PID" '^Vellicor window probe$' 10)
    if [ -z "$WINDOW" ] || ! wait_for_output '^ready$' 1; then
        cat "$OUT.err" >&2
        fail "the probe's window did not appear"
        finish
    fi
    xdotool windowfocus --sync "$WINDOW"
}

# Waits up to 5 seconds until the probe's output holds at least $2 lines matching $1.
wait_for_output() {
    local pattern=$1 count=$2 i
    for i in $(seq 50); do
        [ "$(grep -c -E "$pattern" "$OUT" || true)" -ge "$count" ] && return 0
        sleep 0.1
    done
    return 1
}

# Runs xdotool actions, then expects the probe's next lines to be exactly the expected ones.
expect_lines() {
    local what=$1 expected=$2
    shift 2
    local before
    before=$(wc -l <"$OUT")
    "$@"
    local want
    want=$(printf '%s\n' "$expected" | wc -l)
    local i
    for i in $(seq 50); do
        [ $(($(wc -l <"$OUT") - before)) -ge "$want" ] && break
        sleep 0.1
    done
    sleep 0.2  # nothing more may follow
    local got
    got=$(tail -n +$((before + 1)) "$OUT")
    if [ "$got" = "$expected" ]; then pass "$what"; else fail "$what: got [$got], expected [$expected]"; fi
}

press_keys() { xdotool key --clearmodifiers "$@"; }

# "x y": the middle of the Yes button of the newest dialog, as the probe reported it.
last_yes_button() { grep '^dialog' "$OUT" | tail -n1 | sed 's/.* Yes=\([0-9]*\),\([0-9]*\).*/\1 \2/'; }

# Opens one more dialog with the key $2 (e: an error, c: a critical error) and waits until the
# window shows it, so that no answer can come before it; sets YES_AT to "x y", the middle of an
# error dialog's Yes button.
open_dialog() {
    local key=${2:-e} title='Unhandled Error #258 ' count
    [ "$key" = c ] && title='Critical Error '
    count=$(($(grep -c "^dialog $title" "$OUT" || true) + 1))
    press_keys "$key"
    if ! wait_for_output "^dialog $title" "$count"; then
        fail "no dialog after $key"
        return 1
    fi
    YES_AT=$(last_yes_button)
    expect_picture "$WINDOW" "$PICTURE.dialog.png" 5 "$1"
}

# ---- one probe for presentation, keys, mouse, dialogs, the screen size and Pause ----
start_probe
read_geometry_once_sized "$WINDOW" 320 200
[ "$x $y $width $height" = "20 20 320 200" ] && pass "the window stands at (20, 20), 320 x 200" ||
    fail "window geometry $x $y $width $height, expected 20 20 320 200"
expect_picture "$WINDOW" "$PICTURE" 5 "the frame is shown pixel for pixel, opaque whatever its alpha"

# xdotool key name | what the program reads (hex bytes)
key_cases=(
    "a|61" "shift+a|41" "Return|0d" "BackSpace|08" "Escape|1b" "Tab|09" "ctrl+s|13" "ctrl+l|0c"
    "Up|00 48" "Down|00 50" "Left|00 4b" "Right|00 4d" "Home|00 47" "End|00 4f"
    "Prior|00 49" "Next|00 51" "Insert|00 52" "Delete|00 53" "KP_Delete|00 53"
    "F1|00 3b" "F5|00 3f" "F10|00 44"
)
names=()
expected=""
for case in "${key_cases[@]}"; do
    names+=("${case%%|*}")
    expected+="key ${case#*|}"$'\n'
done
expect_lines "keys arrive as bytes and extended keys as 0 + scan code" "${expected%$'\n'}" \
    press_keys "${names[@]}"

expect_lines "pointer motion, buttons and wheel steps arrive as mouse states" \
"mouse 100 50 0 0 0 0
mouse 100 50 1 0 0 0
mouse 100 50 0 0 0 0
mouse 100 50 0 1 0 0
mouse 100 50 0 0 0 0
mouse 100 50 0 0 1 0
mouse 100 50 0 0 0 0
mouse 100 50 0 0 0 -1
mouse 100 50 0 0 0 1" \
    bash -c "xdotool mousemove --window $WINDOW 100 50 click 1 click 3 click 2 click 4 click 5"

expect_lines "a dragged pointer is clamped to the visible screen" \
"mouse 5 6 0 0 0 0
mouse 5 6 1 0 0 0
mouse 319 199 1 0 0 0
mouse 0 0 1 0 0 0
mouse 0 0 0 0 0 0" \
    bash -c "xdotool mousemove --window $WINDOW 5 6 mousedown 1 mousemove 1000 900 mousemove 0 0 mouseup 1"

# The error dialog, answered with the key Y, then with a click on Yes.
if open_dialog "the error dialog is drawn over the frame"; then
    press_keys a
    sleep 0.3
    grep -q '^after error$' "$OUT" && fail "the program went on while its dialog was open" ||
        pass "the program waits while the dialog is open, and keys go to the dialog"
    expect_lines "Y answers Yes and the program goes on" "after error" press_keys y
    expect_picture "$WINDOW" "$PICTURE" 5 "the frame is back once the dialog is answered"
fi
if open_dialog "a second dialog is drawn"; then
    expect_lines "a click on Yes answers Yes; the program sees neither press nor release" \
"after error
mouse 300 190 0 0 0 0" \
        bash -c "xdotool mousemove --window $WINDOW $YES_AT click 1; sleep 0.2; xdotool mousemove --window $WINDOW 300 190"
fi
if open_dialog "a dialog for a held click is drawn"; then
    xdotool mousemove --window "$WINDOW" $YES_AT mousedown 1
    wait_for_output '^after error$' 3 || fail "a press on Yes did not answer the dialog"
    expect_lines "a button pressed on Yes and let go after the dialog closed is never the program's" \
        "mouse 300 190 0 0 0 0" \
        bash -c "xdotool mousemove --window $WINDOW 300 190; sleep 0.2; xdotool mouseup 1"
fi
if open_dialog "a dialog for a click beside its buttons is drawn"; then
    xdotool mousemove --window "$WINDOW" 2 2 click 1
    expect_lines "a click beside the buttons answers nothing; Y does" "after error" press_keys y
    expect_lines "the next click reaches the program whole, press and release" \
"mouse 100 50 0 0 0 0
mouse 100 50 1 0 0 0
mouse 100 50 0 0 0 0" \
        xdotool mousemove --window "$WINDOW" 100 50 click 1
fi

# A click that comes after the dialog opened but before it was first drawn: the window is
# unmapped, so FreeGLUT draws nothing, and the key and the click are sent to it directly.
read -r x y _ _ < <(window_geometry "$WINDOW")
xdotool windowunmap --sync "$WINDOW"
xdotool key --window "$WINDOW" e
if wait_for_output '^dialog Unhandled Error #258 ' 5; then
    read -r yes_x yes_y < <(last_yes_button)
    xdotool mousemove $((x + yes_x)) $((y + yes_y))
    expect_lines "a click on Yes before the dialog is drawn answers it" "after error" \
        xdotool click --window "$WINDOW" 1
else
    fail "no error dialog after e sent to the unmapped window"
fi
xdotool windowmap --sync "$WINDOW"
xdotool windowfocus --sync "$WINDOW"
expect_picture "$WINDOW" "$PICTURE" 5 "mapped again, the window shows the frame without a dialog"

expect_lines "the window takes the size of a new visible screen" "key 73
screen 480x400" press_keys s
read_geometry_once_sized "$WINDOW" 480 400
[ "$x $y $width $height" = "20 20 480 400" ] && pass "the client area follows the visible screen" ||
    fail "after a new screen: geometry $x $y $width $height, expected 20 20 480 400"
xdotool windowsize "$WINDOW" 600 500
sleep 0.5
read -r x y width height < <(window_geometry "$WINDOW")
[ "$width x $height" = "480 x 400" ] && pass "nobody can resize the window" ||
    fail "the window was resized to $width x $height"

# Give Pause time to take hold before typing on.
press_keys Pause
sleep 0.3
lines_before=$(wc -l <"$OUT")
press_keys a
sleep 0.5
[ "$(wc -l <"$OUT")" -eq "$lines_before" ] && pass "Pause holds the program" ||
    fail "a key was read while paused: $(tail -n +$((lines_before + 1)) "$OUT")"
expect_lines "Pause again lets it go on with the key typed meanwhile" "key 61" press_keys Pause

# ---- ends ----
press_keys q
expect_exit "$PROGRAM_PID" 0 "the program's orderly end closes the window with status 0"

start_probe
press_keys x
expect_exit "$PROGRAM_PID" 7 "the process ends with the program's status"

start_probe
"$TOOLS/close_window" "$WINDOW"
expect_exit "$PROGRAM_PID" 0 "the close button ends the program with status 0"

start_probe
press_keys alt+F4
expect_exit "$PROGRAM_PID" 0 "Alt+F4 ends the program with status 0"

start_probe
press_keys ctrl+Pause
expect_exit "$PROGRAM_PID" 0 "Ctrl+Break ends the program with status 0"

start_probe
open_dialog "a dialog to answer No is drawn" && press_keys n
expect_exit "$PROGRAM_PID" 0 "No in the error dialog ends the program"

start_probe
open_dialog "a dialog to close the window on is drawn" && "$TOOLS/close_window" "$WINDOW"
expect_exit "$PROGRAM_PID" 0 "closing the window during the dialog counts as No"
grep -q '^after error$' "$OUT" && fail "the program went on after a close during its dialog" || true

start_probe
open_dialog "a critical error shows its message" c
sleep 0.5
kill -0 "$PROGRAM_PID" 2>/dev/null && pass "a critical error waits for its OK" ||
    fail "the process ended before the critical message was answered"
press_keys Return
expect_exit "$PROGRAM_PID" 1 "a critical error ends the process with status 1 after OK"

finish
