#!/usr/bin/env bash
# The real program in a real window: started from another folder it works in its own; its
# title, position, size and icon; the window shows exactly the frame that the headless host
# presents at the same point; waiting costs next to no processor time; the close button ends it
# with status 0; without the background picture, error 258 comes up during start-up and Yes
# goes on; a display that cannot be used ends it at once, with a message and status 1.
source "$(dirname "$0")/lib.sh"
start_x_server

TITLE=$VELLICOR_TITLE
PROGRAM_FOLDER=$(cd "$BIN_DIR" && pwd -P)

# The picture the window must show, drawn by the headless host; fails the test when it cannot.
headless_picture() {
    "$TOOLS/headless_frame" "$@" || { fail "headless_frame $*"; finish; }
}

# ---- a normal start ----
headless_picture "$BIN_DIR" "$WORK/settled.png"
"$TOOLS/first_frame" "$TITLE" "$WORK/settled.png" >"$WORK/first_frame.out" 2>&1 &
WATCHER_PID=$!
STARTED_PIDS+=("$WATCHER_PID")
start_vellicor "$PROGRAM_FOLDER"
wait_for_exit "$WATCHER_PID" 30
[ "$EXIT_STATUS" = 0 ] && pass "the first frame the window shows is the whole main menu" ||
    fail "first frame (status $EXIT_STATUS): $(cat "$WORK/first_frame.out")"
[ "$(window_title "$WINDOW")" = "$TITLE" ] && pass "the window is titled \"$TITLE\"" ||
    fail "title is \"$(window_title "$WINDOW")\""
[ "$(readlink "/proc/$PROGRAM_PID/cwd")" = "$PROGRAM_FOLDER" ] &&
    pass "started from elsewhere, the program works in its own folder" ||
    fail "the program's working folder is $(readlink "/proc/$PROGRAM_PID/cwd")"

expect_picture "$WINDOW" "$WORK/settled.png" 10 \
    "the window shows pixel for pixel the frame the headless host presents"
expect_picture "$WINDOW" "$(dirname "$0")/../golden/sheet_blank_start.png" 10 \
    "the window at start shows exactly the committed picture of the blank sheet"
read -r want_width want_height < <(identify -format '%w %h\n' "$WORK/settled.png")
read -r x y width height < <(window_geometry "$WINDOW")
[ "$x $y" = "20 20" ] && pass "the window stands at (20, 20)" || fail "the window stands at ($x, $y)"
[ "$width x $height" = "$want_width x $want_height" ] &&
    pass "the client area is the visible screen's size, $width x $height" ||
    fail "client area $width x $height, the visible screen is $want_width x $want_height"

# _NET_WM_ICON: width, height and 65536 ARGB pixels; the middle pixel as in the icon's picture.
icon=$(xprop -len 1000000 -id "$WINDOW" -f _NET_WM_ICON 32x ' $0 $1 $32898 $65537 $65538' _NET_WM_ICON)
read -r _ icon_width icon_height icon_middle icon_last icon_beyond <<<"$icon"
picture_middle=$(convert "$(dirname "$0")/../../console/icon.png" -crop 1x1+128+128 -depth 8 txt:- |
    sed -n 's/.*#\([0-9A-F]\{6\}\)\([0-9A-F]\{2\}\).*/0x\2\1/p')
if [ "$((icon_width)) $((icon_height))" = "256 256" ] && [ "$icon_last" != "<field" ] &&
   [ "${icon_beyond%% *}" = "<field" ] && [ -n "$picture_middle" ] &&
   [ "$((icon_middle))" = "$((picture_middle))" ]; then
    pass "the window carries the program's 256 x 256 icon"
else
    fail "the window's icon: [$icon], the picture's middle pixel $picture_middle"
fi

# Waiting at the main menu both threads sleep until input (0.0x% of a core here). A loop that
# woke on a tick, spun or redrew the window on every pass would take many times the bound.
expect_idle "$PROGRAM_PID" 3 1

"$TOOLS/close_window" "$WINDOW"
expect_exit "$PROGRAM_PID" 0 "the close button ends the program with status 0"

# ---- without the background picture ----
cp -r "$PROGRAM_FOLDER" "$WORK/folder"
rm "$WORK/folder/images/newruneback.png"
headless_picture "$WORK/folder" "$WORK/first_error.png" --dialog 0
start_vellicor "$WORK/folder"
expect_picture "$WINDOW" "$WORK/first_error.png" 10 \
    "without the background picture, error 258 comes up during start-up"
xdotool key y
# After Yes start-up goes on: to the main menu, which may meet the missing picture again.
if "$TOOLS/headless_frame" "$WORK/folder" "$WORK/after_yes.png" --dialog 1 2>/dev/null; then
    expect_picture "$WINDOW" "$WORK/after_yes.png" 10 "after Yes the program goes on to its next error"
else
    headless_picture "$WORK/folder" "$WORK/after_yes.png"
    expect_picture "$WINDOW" "$WORK/after_yes.png" 10 "after Yes start-up goes on to the main menu"
fi
"$TOOLS/close_window" "$WINDOW"
expect_exit "$PROGRAM_PID" 0 "the close button ends the program with status 0"

# ---- a display that cannot be used ----
# The program's first connection is its own check that the display answers; the toolkit's is
# the next one. A server that is resetting or refusing can answer the one and not the other.
# fake_display's arguments after the real display | what
refusal_cases=(
    "0|a display that refuses every connection"
    "1|a display that answers the first check and refuses the toolkit's connection"
    "2 cut|a display that breaks the toolkit's connection once it is made"
)
for case in "${refusal_cases[@]}"; do
    what=${case#*|}
    # shellcheck disable=SC2086
    "$TOOLS/fake_display" "$DISPLAY" ${case%%|*} >"$WORK/fake_display" &
    FAKE_PID=$!
    STARTED_PIDS+=("$FAKE_PID")
    for i in $(seq 50); do [ -s "$WORK/fake_display" ] && break; sleep 0.1; done
    fake=":$(head -n1 "$WORK/fake_display")"
    start_program "$WORK/refused.out" env DISPLAY="$fake" "$PROGRAM_FOLDER/vellicor"
    expect_exit "$PROGRAM_PID" 1 "$what ends the program with status 1"
    message=$(cat "$WORK/refused.out.err")
    [[ "$message" == *"Vellicor: "*"$fake"* ]] && pass "$what: the program says why: $message" ||
        fail "$what: the program said [$message]"
    end_leftover_program
    kill "$FAKE_PID"
    wait "$FAKE_PID" || true
done

finish
