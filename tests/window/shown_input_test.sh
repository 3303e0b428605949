#!/usr/bin/env bash
# Input made in the real window right behind the key that opens a screen, before the display
# could show it. Four screens take only input made once they are on the display: the Replace
# question (S on a copy of Arn that does not own his files, then Y), the removal question (R,
# then Y), the homeland chooser (H, then a click on its second row, Esrolia) and the sheet after
# the removal question (N there, then a click on the name field, which would open PC NAME).
#
# input_at_gap sends the opening key and, 0 to 50 ms later, the input, and grabs the window
# right behind the input on the same X connection: the grab shows the display as it was when
# the input was made, or later. Input carried out while its grab still shows the screen before
# is the fault. Whether a try is carried out at a given gap depends on the machine, so no gap's
# outcome is asserted: the counts are printed, to show that both sides were met. Each try is
# then resolved (the screen that stands is answered) and the program brought back to the case's
# start. A control per case shows that the input does reach the program: made once the new
# screen is on the display, it is carried out.
source "$(dirname "$0")/lib.sh"
start_x_server

# The new screen reaches the display 10 to 40 ms after its key, later on a busy machine.
GAPS=(0 2 4 6 8 10 12 15 20 25 30 40 50)
ROUNDS=2

GOLDEN="$(cd "$(dirname "$0")/../golden" && pwd)"
copy_program_folder
# Arn's files, and a copy of them made by hand as Backup whose .pc1 still names Arn. The copy
# has another homeland, so that its save over Arn's files changes their bytes.
write_character() {
    local stem homeland=$2 extension
    stem="$FOLDER/data/$(printf '%-15s' "$1")"
    printf '2,0,0,"%-15s","%-15s","Click/Occupatio",1,0\r\n' Arn "$homeland" >"$stem.pc1"
    for extension in pc2 pc3 pc4; do cp "$GOLDEN/arnvald.$extension" "$stem.$extension"; done
}
write_character Arn Click/Homeland
write_character Backup Sartar
cp -r "$FOLDER/data" "$WORK/saved"

LOADED=(--type l --type $'Backup\r')
VALUES=(14 12 15 16 9 17 8)
ENTERED=(--type c --type "$(printf '%s\r' "${VALUES[@]}")")
# The chooser's rows stand on text rows 3 on (16 pixels each); a click takes one between the
# pixel columns 95 and 216.
ROW_2=150,55  # Esrolia
ROW_3=150,70  # Grazelands
NAME_FIELD=40,120
CHOOSER=("${ENTERED[@]}" --move "$ROW_2" --type h)
NAME_ENTRY=("${LOADED[@]}" --type r --type n --click "$NAME_FIELD")
expected_picture start
expected_picture loaded "${LOADED[@]}"
expected_picture replace_asked "${LOADED[@]}" --type s
expected_picture not_saved "${LOADED[@]}" --type s --type n
expected_picture removal_asked "${LOADED[@]}" --type r
expected_picture removed "${LOADED[@]}" --type r --type y
expected_picture removed_then_new "${LOADED[@]}" --type r --type y --type n
expected_picture entered "${ENTERED[@]}"
expected_picture chooser "${CHOOSER[@]}"
# Once the sheet after the chooser shows its roster list too.
expected_picture esrolia "${CHOOSER[@]}" --click "$ROW_2" --wait 1
expected_picture grazelands "${CHOOSER[@]}" --click "$ROW_3" --wait 1
expected_picture name_entry "${NAME_ENTRY[@]}"
expected_picture name_entry_r "${NAME_ENTRY[@]}" --type r

# ---- looking at the window ----

# Which of the pictures named the window shows now; empty when none.
screen_now() {
    local name paths=()
    for name in "$@"; do paths+=("$WORK/$name.png"); done
    "$TOOLS/window_matches" "$WINDOW" "${paths[@]}" 2>/dev/null || true
}
# Waits up to $2 seconds for the window to show picture $1.
await() {
    local picture=$1 deadline=$((SECONDS + $2))
    while [ $SECONDS -lt $deadline ]; do
        [ "$(screen_now "$picture")" = "$picture" ] && return 0
        sleep 0.05
    done
    return 1
}
files_as_saved() { diff -r "$WORK/saved" "$FOLDER/data" >/dev/null 2>&1; }
# A left click at the window's pixel X,Y.
click_at() { xdotool mousemove --window "$WINDOW" "${1%,*}" "${1#*,}" click 1; }

# ---- the program at a case's start ----

# One value at a time: the program's key ring holds 15 keys.
type_values() {
    local value keys i
    for value in "${VALUES[@]}"; do
        keys=()
        for ((i = 0; i < ${#value}; i++)); do keys+=("${value:i:1}"); done
        xdotool key --clearmodifiers --delay 20 "${keys[@]}" Return
    done
}

# The program is ended and forgotten: over many restarts, the number of one that ended may be
# given to another process before the test ends, and the cleanup must not end that one.
end_program() {
    local pid kept=()
    end_leftover_program
    for pid in "${STARTED_PIDS[@]}"; do
        if [ "$pid" != "${PROGRAM_PID:-}" ]; then kept+=("$pid"); fi
    done
    STARTED_PIDS=("${kept[@]}")
    PROGRAM_PID=""
}

# A fresh program on the data as first written, brought to the start named: loaded (Backup
# loaded by L), removal_asked (then R) or entered (C and seven values).
restart_at() {
    local state=$1
    end_program
    rm -rf "$FOLDER/data" && cp -r "$WORK/saved" "$FOLDER/data"
    start_vellicor "$FOLDER"
    await start 10 || { fail "the new program's main menu did not show"; finish; }
    if [ "$state" = entered ]; then
        xdotool key --clearmodifiers c
        type_values
    else
        xdotool key --clearmodifiers l
        xdotool type --delay 20 Backup
        xdotool key --clearmodifiers Return
        await loaded 10 || { fail "Backup did not load"; finish; }
        [ "$state" = removal_asked ] && xdotool key --clearmodifiers r
    fi
    await "$state" 10 || { fail "the program did not reach $state"; finish; }
}

# ---- judging a try ----

JUDGE_SECONDS=15
# Looks at the window until the case's step ($1_step, given the name of the screen seen among
# the pictures named after $1, or nothing) sets ACTED (yes or no); 15 s at most (status 1).
# Each step decides only from a screen, or files, that one outcome alone leads to, and sets
# RESTART=no when it leaves the program at the case's start.
judge() {
    local case=$1 deadline=$((SECONDS + JUDGE_SECONDS))
    shift
    ACTED="" RESTART=yes ANSWERED=-99 JUDGE_STARTED=$SECONDS LEFT_START=no
    while [ $SECONDS -lt $deadline ]; do
        "${case}_step" "$(screen_now "$@")"
        [ -n "$ACTED" ] && return 0
        sleep 0.05
    done
    return 1
}
# Runs the command given (an input that answers the screen that stands) when none was run yet,
# or again when the last one is a while ago and the screen still stands: it may have come
# before that screen counted as shown, and been dropped.
RESEND_SECONDS=2
answer() {
    if [ $((SECONDS - ANSWERED)) -ge $RESEND_SECONDS ]; then
        "$@"
        ANSWERED=$SECONDS
    fi
}
answered() { [ "$ANSWERED" -ge 0 ]; }
# The screen before the opening key has stood for seconds since the try began, and the screen
# the key opens was never seen: the opening key came to nothing. (Frames on the way, such as
# the sheet drawn again after a click, are not seen as any screen.)
stood_unchanged() { [ "$LEFT_START" = no ] && [ $((SECONDS - JUDGE_STARTED)) -ge 3 ]; }

# Replace question: Y carried out replaces Arn's files. N answers a question that still stands:
# "Not saved." then proves the Y was not taken (x ends the message and only redraws the sheet).
replace_step() {
    if ! files_as_saved; then ACTED=yes; return 0; fi
    case $1 in
        not_saved)
            ACTED=no
            xdotool key --clearmodifiers x
            if await loaded 10; then RESTART=no; fi ;;
        # The message may have gone by between two looks; the files were looked at first.
        loaded) if answered; then ACTED=no RESTART=no; fi ;;
        replace_asked) answer xdotool key --clearmodifiers n ;;
    esac
}

# Removal question: Y carried out shows the sheet without Arn; after N answers a question that
# still stands, the sheet with Arn comes back. (An N that met the sheet after a late Y starts a
# new character.)
remove_step() {
    case $1 in
        removed | removed_then_new) ACTED=yes ;;
        loaded) if answered; then ACTED=no RESTART=no; fi ;;
        removal_asked) answer xdotool key --clearmodifiers n ;;
    esac
}

# Homeland chooser: the click carried out gives Esrolia; a chooser that still stands is
# answered on its third row, Grazelands (that click meets nothing on the sheet after a late
# Esrolia). Either way the character has a homeland now. A click that the main menu reads in
# the same pass as H is taken on the sheet, where it meets nothing, and H with it: the chooser
# never opens. Only then does the sheet stand unchanged for seconds; taking that for "not
# carried out" could only hide a fault, never report one.
homeland_step() {
    case $1 in
        esrolia) ACTED=yes ;;
        grazelands) ACTED=no ;;
        chooser) LEFT_START=yes; answer click_at "$ROW_3" ;;
        entered) if stood_unchanged; then ACTED=no; fi ;;
    esac
}

# The sheet after the removal question: the click carried out opens PC NAME. R typed on the
# sheet shows the removal question again only when the click was not taken before it (in the
# name entry it is typed as a letter); that question is the case's start. The question stands
# for seconds only when N came before it counted as shown and was dropped: the click then met
# the question.
name_step() {
    case $1 in
        name_entry | name_entry_r) ACTED=yes ;;
        removal_asked)
            if answered; then
                ACTED=no RESTART=no
            elif stood_unchanged; then
                ACTED=no
            fi ;;
        loaded) LEFT_START=yes; answered || answer xdotool key --clearmodifiers r ;;
    esac
}

# ---- the cases ----

declare -A TRIES ACTED_AT BEFORE_AT SHOWN_AT
count() { local -n counts=$1; counts[$2]=$((${counts[$2]:-0} + 1)); }

# The screens each case's step tells apart.
declare -A SCREENS=(
    [replace]="not_saved loaded replace_asked"
    [remove]="removed removed_then_new loaded removal_asked"
    [homeland]="esrolia grazelands chooser entered"
    [name]="name_entry name_entry_r removal_asked loaded"
)

# One try at gap $3 ms of round $4: the opening key $2, then the input (the rest after the
# pictures of the screen before, $5, and of the new screen, $6), judged by the case's step.
# Fails when the input was carried out while the grab still showed the screen before.
try_gap() {
    local case=$1 opening=$2 gap=$3 round=$4 before=$5 shown=$6 judged
    shift 6
    read -ra judged <<<"${SCREENS[$case]}"
    local grab="$WORK/grab.png" kept output seen=other
    rm -f "$grab"
    if ! output=$("$TOOLS/input_at_gap" "$WINDOW" "$opening" "$gap" "$@" "$grab"); then
        fail "$case, $gap ms: input_at_gap failed"
        RESTART=yes
        return 0
    fi
    # A window resized for the new screen but not yet drawn again still shows the screen
    # before, as far as the two sizes share.
    if "$TOOLS/png_compare" --top-left "$WORK/$before.png" "$grab" >/dev/null; then
        seen=before
    elif "$TOOLS/png_compare" "$WORK/$shown.png" "$grab" >/dev/null; then
        seen=shown
    fi
    if ! judge "$case" "${judged[@]}"; then
        kept="$BUILD_DIR/tests/window_shown_input_${case}_undecided.png"
        mkdir -p "$BUILD_DIR/tests"
        screenshot "$WINDOW" "$kept" 2>/dev/null || true
        fail "$case, $gap ms: neither outcome showed within $JUDGE_SECONDS s" \
            "(the window kept as $kept)"
        RESTART=yes
        return 0
    fi
    count TRIES "$case,$gap"
    if [ "$ACTED" = yes ]; then count ACTED_AT "$case,$gap"; fi
    case $seen in
        before) count BEFORE_AT "$case,$gap" ;;
        shown) count SHOWN_AT "$case,$gap" ;;
    esac
    if [ "$ACTED" = yes ] && [ "$seen" = before ]; then
        kept="$BUILD_DIR/tests/window_shown_input_${case}_${gap}ms_round${round}.png"
        mkdir -p "$BUILD_DIR/tests"
        cp "$grab" "$kept"
        fail "$case: the input ${output#gap } us after the opening key was carried out while the" \
            "window still showed the screen before (the grab kept as $kept)"
    fi
}

print_counts() {
    local case=$1 title=$2 gap tries before shown
    echo "$title: per gap, tries / carried out / grabs showing the screen before / the new screen"
    echo "  / another frame (the window resized and partly drawn, the sheet before its roster list)"
    for gap in "${GAPS[@]}"; do
        tries=${TRIES[$case,$gap]:-0}
        before=${BEFORE_AT[$case,$gap]:-0}
        shown=${SHOWN_AT[$case,$gap]:-0}
        printf '  %2d ms: %d / %d / %d / %d / %d\n' "$gap" "$tries" "${ACTED_AT[$case,$gap]:-0}" \
            "$before" "$shown" $((tries - before - shown))
    done
}

# Every gap, $ROUNDS times, from the start named; the rest as try_gap takes it.
sweep() {
    local case=$1 start=$2 round gap
    shift 2
    restart_at "$start"
    for round in $(seq "$ROUNDS"); do
        for gap in "${GAPS[@]}"; do
            try_gap "$case" "$1" "$gap" "$round" "${@:2}"
            if [ "$RESTART" = yes ]; then restart_at "$start"; fi
        done
    done
}

# The input as input_at_gap takes it (--key KEY or --click X,Y), sent through xdotool.
send_input() {
    case $1 in
        --key) xdotool key --clearmodifiers "$2" ;;
        --click) click_at "$2" ;;
    esac
}

# The control: the input (the command given) runs while picture $2 stands, again every few
# seconds, until the check $3 holds: made once the screen is on the display, it is carried out,
# so the program does receive it. Named $1.
control() {
    local what=$1 standing=$2 check=$3 deadline=$((SECONDS + JUDGE_SECONDS))
    shift 3
    ANSWERED=-99
    while [ $SECONDS -lt $deadline ]; do
        if "$check"; then
            pass "control: $what"
            return 0
        fi
        if [ "$(screen_now "$standing")" = "$standing" ]; then answer "$@"; fi
        sleep 0.05
    done
    fail "control: $what: nothing was carried out"
}
files_replaced() { ! files_as_saved; }
shows_removed() { [ "$(screen_now removed)" = removed ]; }
shows_name_entry() { [ "$(screen_now name_entry)" = name_entry ]; }
shows_esrolia() { [ "$(screen_now esrolia)" = esrolia ]; }

# A case, titled $7: from the start $2, the key $3 turns the screen $4 into $5, whose input
# (the rest, as input_at_gap takes it) is carried out when the check $6 holds. The control,
# then every gap. A click's pointer stands on its pixel before the key, as input_at_gap puts it.
run_case() {
    local case=$1 start=$2 opening=$3 before=$4 shown=$5 check=$6 title=$7
    shift 7
    restart_at "$start"
    if [ "$1" = --click ]; then xdotool mousemove --window "$WINDOW" "${2%,*}" "${2#*,}"; fi
    xdotool key --clearmodifiers "$opening"
    await "$shown" 10 || fail "$title: $opening did not show the screen expected"
    control "$title, the input made once the screen is on the display" "$shown" "$check" \
        send_input "$@"
    sweep "$case" "$start" "$opening" "$before" "$shown" "$@"
    print_counts "$case" "$title"
}

run_case replace loaded s loaded replace_asked files_replaced "S, then Y" --key y
run_case remove loaded r loaded removal_asked shows_removed "R, then Y" --key y
run_case name removal_asked n removal_asked loaded shows_name_entry \
    "N at the removal question, then a click on the name field" --click "$NAME_FIELD"
run_case homeland entered h entered chooser shows_esrolia \
    "H, then a click on the chooser's second row" --click "$ROW_2"

end_program
finish
