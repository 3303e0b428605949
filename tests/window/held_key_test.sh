#!/usr/bin/env bash
# A key held down across two questions in the real window. A batch save asks whether to replace
# the files of Arn, then those of Bri (both saved earlier by characters no longer in the roster,
# now borne by two new ones). Y held down at Arn's question answers it; the repeats the X server
# sends while the key stays down never answer Bri's question, not even after Shift, Alt or Ctrl
# was tapped under it. Y let go while another window has the focus, Bri's question stays until
# Y is pressed again. The same repeats do reach a name being typed: the key really repeated.
source "$(dirname "$0")/lib.sh"
start_x_server

GOLDEN="$(cd "$(dirname "$0")/../golden" && pwd)"
copy_program_folder
for name in Arn Bri; do
    stem="$FOLDER/data/$name            "
    printf '2,0,0,"%-15s","Click/Homeland ","Click/Occupatio",1,0\r\n' "$name" >"$stem.pc1"
    for extension in pc2 pc3 pc4; do cp "$GOLDEN/arnvald.$extension" "$stem.$extension"; done
done
cp -r "$FOLDER/data" "$WORK/saved"

ARN_ENTERED=(--type c --type $'14\r12\r15\r16\r9\r17\r8\r')
ARN=("${ARN_ENTERED[@]}" --click 40,120 --type $'Arn\r')
BRI_ENTERED=("${ARN[@]}" --type n --type $'10\r11\r12\r13\r14\r15\r16\r')
BOTH=("${BRI_ENTERED[@]}" --click 40,120 --type $'Bri\r')
ASKED=("${BOTH[@]}" --type $'\x13' --type $'party\r')
expected_picture start
expected_picture arn_entered "${ARN_ENTERED[@]}"
expected_picture arn "${ARN[@]}"
expected_picture bri_entered "${BRI_ENTERED[@]}"
expected_picture both "${BOTH[@]}"
expected_picture arn_asked "${ASKED[@]}"
expected_picture bri_asked "${ASKED[@]}" --type y
expected_picture saved "${ASKED[@]}" --type y --type y
expected_picture one_a "${ASKED[@]}" --type y --type y --type l --type a

# The seven values, a few keys at a time: the program's key ring holds 15.
type_values() {
    local value
    for value in "$@"; do
        # shellcheck disable=SC2046
        xdotool key --clearmodifiers --delay 30 $(echo "$value" | sed 's/./& /g') Return
    done
}
# The key that starts a character, its seven values, then its name given in the sheet's name
# field; each stage awaited as the pictures $entered and $named.
make_character() {
    local key=$1 name=$2 entered=$3 named=$4
    shift 4
    xdotool key --clearmodifiers "$key"
    type_values "$@"
    expect_picture "$WINDOW" "$WORK/$entered.png" 10 "$name's characteristics are entered"
    xdotool mousemove --window "$WINDOW" 40 120 click 1 mousemove 1279 1023
    # shellcheck disable=SC2046
    xdotool key --clearmodifiers --delay 30 $(echo "$name" | sed 's/./& /g') Return
    expect_picture "$WINDOW" "$WORK/$named.png" 10 "it is named $name on the sheet"
}
same_files() { diff -r "$WORK/saved" "$FOLDER/data" >/dev/null 2>&1; }
bri_unchanged() { cmp -s "$WORK/saved/Bri            .pc2" "$FOLDER/data/Bri            .pc2"; }

start_vellicor "$FOLDER"
expect_picture "$WINDOW" "$WORK/start.png" 10 "the main menu is up"
make_character c Arn arn_entered arn 14 12 15 16 9 17 8
make_character n Bri bri_entered both 10 11 12 13 14 15 16
same_files && pass "naming saved nothing" || fail "the data folder changed while naming"

xdotool key --clearmodifiers ctrl+s
xdotool key --clearmodifiers --delay 30 p a r t y Return
expect_picture "$WINDOW" "$WORK/arn_asked.png" 10 "the batch save asks whether to replace Arn's files"

# Y goes down and stays down: the player holds it. Its repeats start well within a second.
xdotool keydown y
held_since=$SECONDS
expect_picture "$WINDOW" "$WORK/bri_asked.png" 10 "the press answers Arn's question; Bri's is asked"
while [ $((SECONDS - held_since)) -lt 3 ]; do sleep 0.2; done
expect_picture "$WINDOW" "$WORK/bri_asked.png" 10 "held for 3 s, Y leaves Bri's question unanswered"
bri_unchanged && pass "Bri's files are as they were" || fail "Bri's files were replaced by a held key"
# Shift, Alt and Ctrl tapped under the held Y: its repeats go on (a second at least after each
# tap) and stay repeats.
for modifier in shift alt ctrl; do
    xdotool keydown "$modifier" keyup "$modifier"
    tapped_at=$SECONDS
    while [ $((SECONDS - tapped_at)) -lt 2 ]; do sleep 0.2; done
    expect_picture "$WINDOW" "$WORK/bri_asked.png" 10 \
        "$modifier tapped under the held Y leaves Bri's question unanswered"
    bri_unchanged && pass "Bri's files are as they were after $modifier" ||
        fail "Bri's files were replaced by the held Y after $modifier"
done
# Y goes up while another window has the focus: the window never sees it go up.
xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ {print $4}')"
xdotool keyup y
xdotool windowfocus --sync "$WINDOW"
expect_picture "$WINDOW" "$WORK/bri_asked.png" 10 "letting Y go answers nothing"
bri_unchanged && pass "Bri's files are still as they were" || fail "Bri's files were replaced"

xdotool key --clearmodifiers y
expect_picture "$WINDOW" "$WORK/saved.png" 10 \
    "Y pressed again, with the focus back, answers Bri's question; the batch ends"
for i in $(seq 100); do [ -f "$FOLDER/party.btc" ] && break; sleep 0.1; done
bri_unchanged && fail "Bri's files were not replaced after Y" || pass "Bri's files are replaced"

# A name being typed takes the repeats: the key held above really repeated.
xdotool key --clearmodifiers l
xdotool keydown a
held_since=$SECONDS
while [ $((SECONDS - held_since)) -lt 2 ]; do sleep 0.2; done
xdotool keyup a
screenshot "$WINDOW" "$WORK/held_a.png"
"$TOOLS/png_compare" "$WORK/one_a.png" "$WORK/held_a.png" >/dev/null &&
    fail "a held key typed one letter only: the display sends no repeats" ||
    pass "a held key repeats in a name being typed"
xdotool key --clearmodifiers BackSpace Escape
xdotool key --clearmodifiers Return

xdotool key --clearmodifiers q
expect_exit "$PROGRAM_PID" 0 "Q ends the program with status 0"
finish
