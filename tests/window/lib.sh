# Shared steps of the real-window tests (sourced, not run): a private X server, windows found by
# their process and title, screenshots held against expected pictures, process ends and their status.
# Every wait polls a condition up to a deadline: nothing here depends on how fast a machine is.

set -euo pipefail

BIN_DIR=${1:?usage: <test>.sh <bin-dir> <build-dir>}
BUILD_DIR=${2:?usage: <test>.sh <bin-dir> <build-dir>}
TOOLS="$BUILD_DIR/tests/tools"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vellicor-window.XXXXXX")
XVFB_PID=""
STARTED_PIDS=()
FAILURES=0

cleanup() {
    local pid
    for pid in "${STARTED_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

pass() { echo "ok ($SECONDS s): $*"; }

finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# A 24-bit screen on a free display number, without a window manager. It must not reset when
# its last client leaves: a program started right then could not connect.
start_x_server() {
    local display_file="$WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$display_file" \
        2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    local i
    for i in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    [ -s "$display_file" ] || { cat "$WORK/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$display_file")"
    # The pointer starts in the middle of the screen; keep it off the program's window.
    xdotool mousemove 1279 1023
}

# The id of process $1's window once its title matches the extended regular expression $2,
# waiting up to $3 seconds; empty when none appeared. By process, so that a window left over
# from an earlier start is never taken for the new one.
find_window() {
    local pid=$1 pattern=$2 seconds=${3:-10} i id
    for i in $(seq $((seconds * 10))); do
        id=$(xdotool search --all --pid "$pid" --name "$pattern" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    return 0
}

window_title() { xprop -id "$1" WM_NAME | sed -n 's/^WM_NAME(\(UTF8_\)\{0,1\}STRING) = "\(.*\)"$/\2/p'; }

# "x y width height" of the window's client area on the screen.
window_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# Sets x, y, width and height to the window's geometry once its client area is $2 x $3, waiting
# up to $4 seconds: the window takes the size of a new visible screen a moment after the program
# shows it. On a timeout they hold the last geometry read.
read_geometry_once_sized() {
    local id=$1 want="$2 x $3" seconds=${4:-5} i
    for i in $(seq $((seconds * 10))); do
        read -r x y width height < <(window_geometry "$id")
        [ "$width x $height" = "$want" ] && return 0
        sleep 0.1
    done
}

# Of a window that is gone, import waits for a click that picks another: a program that ended
# must fail the check, not hang it.
screenshot() { xwininfo -id "$1" >/dev/null 2>&1 && timeout 10 import -window "$1" "png:$2"; }

# Waits up to $3 seconds for the window to show exactly the expected picture; on a timeout
# prints the comparison of the last screenshot and fails.
expect_picture() {
    local id=$1 expected=$2 seconds=${3:-10} what=$4 shot="$WORK/shot.png" i
    for i in $(seq $((seconds * 5))); do
        if screenshot "$id" "$shot" 2>/dev/null && "$TOOLS/png_compare" "$expected" "$shot" >/dev/null; then
            pass "$what"
            return 0
        fi
        sleep 0.2
    done
    local kept="$BUILD_DIR/tests/window_$(basename "$expected" .png)"
    mkdir -p "$BUILD_DIR/tests"
    cp "$expected" "${kept}_expected.png" 2>/dev/null || true
    cp "$shot" "${kept}_window.png" 2>/dev/null || true
    fail "$what: $("$TOOLS/png_compare" "$expected" "$shot" 2>&1 || true) (kept as ${kept}_*.png)"
    return 1
}

# A copy of the program's folder as $FOLDER, with an empty data folder: what the program saves
# there is the test's alone.
copy_program_folder() {
    FOLDER="$WORK/folder"
    cp -r "$BIN_DIR" "$FOLDER"
    rm -rf "$FOLDER/data" && mkdir "$FOLDER/data"
}

# What the window must show after headless_frame's steps given, as $WORK/<name>.png. Each from a
# copy of $FOLDER as the window's program finds it: the steps may save characters.
expected_picture() {
    local name=$1
    shift
    cp -r "$FOLDER" "$WORK/headless_$name"
    "$TOOLS/headless_frame" "$WORK/headless_$name" "$WORK/$name.png" "$@" >"$WORK/$name.out" ||
        { fail "headless_frame $name $*"; finish; }
}

VELLICOR_TITLE='Vellicor (RQG character utility) version 2.0.0'
VELLICOR_TITLE_PATTERN='^Vellicor \(RQG character utility\) version 2\.0\.0$'

# A program that a failed check left running is ended before the next one starts: it would
# hold the keyboard focus and its output would be taken for the new one's.
end_leftover_program() {
    [ -n "${PROGRAM_PID:-}" ] || return 0
    kill "$PROGRAM_PID" 2>/dev/null || return 0
    wait "$PROGRAM_PID" 2>/dev/null || true
}

# Starts the program found in folder $1 from $WORK; sets PROGRAM_PID and WINDOW.
start_vellicor() {
    end_leftover_program
    (cd "$WORK" && exec "$1/vellicor") >"$WORK/program.out" 2>"$WORK/program.err" &
    PROGRAM_PID=$!
    STARTED_PIDS+=("$PROGRAM_PID")
    WINDOW=$(find_window "$PROGRAM_PID" "$VELLICOR_TITLE_PATTERN" 10)
    if [ -z "$WINDOW" ]; then
        cat "$WORK/program.err" >&2
        fail "no window titled \"$VELLICOR_TITLE\"; windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
        finish
    fi
    xdotool windowfocus --sync "$WINDOW"
}

# Starts a program in the background (a child of this shell, so that its status can be had);
# its standard output goes to $1. Sets PROGRAM_PID.
start_program() {
    local output=$1
    shift
    end_leftover_program
    "$@" >"$output" 2>"$output.err" &
    PROGRAM_PID=$!
    STARTED_PIDS+=("$PROGRAM_PID")
}

# Waits up to $2 seconds for the child process to end; sets EXIT_STATUS to its exit status, or
# to "running".
wait_for_exit() {
    local pid=$1 seconds=${2:-10} i
    EXIT_STATUS=running
    for i in $(seq $((seconds * 10))); do
        local state
        state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
        if [ -z "$state" ] || [ "$state" = Z ]; then
            EXIT_STATUS=0
            wait "$pid" || EXIT_STATUS=$?
            [ "$pid" = "${PROGRAM_PID:-}" ] && PROGRAM_PID=""  # gone: its number may be reused
            return 0
        fi
        sleep 0.1
    done
}

expect_exit() {
    local pid=$1 expected=$2 what=$3
    wait_for_exit "$pid" 10
    if [ "$EXIT_STATUS" = "$expected" ]; then
        pass "$what"
    else
        fail "$what: exit status $EXIT_STATUS, expected $expected"
    fi
}

# CPU time of all the process's threads in nanoseconds. The scheduler's own count: the tick
# counts of /proc/<pid>/stat sample at 100 Hz and misjudge a program that wakes 60 times a second.
cpu_nanoseconds() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {print sum + 0}'; }

# Asserts that the process used at most $3 percent of one core over $2 seconds.
expect_idle() {
    local pid=$1 seconds=$2 percent=$3 before after used
    before=$(cpu_nanoseconds "$pid")
    sleep "$seconds"
    after=$(cpu_nanoseconds "$pid")
    used=$(( (after - before) / (seconds * 100000) ))  # hundredths of a percent of one core
    local shown="$((used / 100)).$(printf %02d $((used % 100)))%"
    if [ "$before" -eq 0 ]; then
        fail "no CPU time readable for process $pid"
    elif [ "$used" -le $((percent * 100)) ]; then
        pass "waiting uses $shown of a core (at most $percent%)"
    else
        fail "waiting uses $shown of a core, more than $percent%"
    fi
}
