# Helpers for the terminal tests: the built kemi driven in tmux.
#
# A test script takes the path of the built kemi as its first argument and
# begins with
#
#     source "$(dirname "$0")/lib.sh" "$@"
#
# It gets a private tmux server (socket kemi-test-<pid>, no configuration
# file), a temporary directory, and a cleanup trap that kills the server and
# removes the directory however the script ends. A failing check prints a
# clear message and the screen, and exits 1.
#
# Starting a program (each start replaces the window of the one before):
#   start_kemi [ARGS...]         kemi with ARGS in an 80 x 25 window
#   start_program CMD [ARGS...]  any command the same way, e.g.
#                                start_program env TERM=dumb "$KEMI"
#   start_shell                  an interactive bash (job control; prompt "$ ")
#                                for journeys like Ctrl-Z and fg
#   The program runs in $WORK_DIR (empty; copy files there first) with TERM
#   as tmux sets it. A wrapper waits for it to end, then writes its exit
#   status and `stty -a` to files and keeps the window open for capture.
#
# Input:
#   send_keys KEY...             tmux key names: y, Enter, Escape, C-c, C-z,
#                                F1, BTab, Up, NPage, ...  Send Escape on its
#                                own: Escape and a key at once is an Alt chord.
#   type_text TEXT               TEXT literally
#   send_signal SIG              kill -SIG to the program (started by start_*)
#   resize COLS ROWS             resizes the window
#
# Looking:
#   screen_text                  the window as text (UTF-8), one line per row
#   screen_colours               the same with SGR colour sequences (-e)
#   row_text N                   row N (1..25) as text
#   char_at ROW COL              the character in one cell (1-based)
#   wait_for_text TEXT [SECS]    until TEXT is on the screen (default 10 s)
#   wait_gone TEXT [SECS]        until TEXT is no longer on the screen
#   pane_flag NAME               a tmux format value of the pane, e.g.
#                                alternate_on, mouse_any_flag, cursor_flag
#
# The end:
#   wait_exit [SECS]             until the program has ended; sets STATUS
#   assert_status N              the program ended with status N
#   assert_sane_terminal         after the end: stty shows echo and icanon, no
#                                alternate screen, no mouse reporting, the
#                                cursor shown, keypad and cursor keys normal
#   fail MESSAGE                 fails the test with the screen dump
#   pass                         prints the test's name and "ok"

set -u

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/kemi" >&2
    exit 2
fi
KEMI=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
TEST_NAME=$(basename "$0" .sh)

unset TMUX TMUX_PANE
T_SOCKET=kemi-test-$$
T_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kemi-test.XXXXXX")
WORK_DIR=$T_DIR/work
mkdir -p "$WORK_DIR"
T_SESSION=kemi
STATUS=

tm() { tmux -u -L "$T_SOCKET" -f /dev/null "$@"; }

cleanup() {
    tm kill-server >/dev/null 2>&1
    rm -rf "$T_DIR"
}
trap cleanup EXIT

# The wrapper: runs the command (its pid in "pid"), then writes "stty" and,
# last, "status", and keeps the window open.
cat >"$T_DIR/run.sh" <<'WRAPPER'
dir=$1
shift
bash -c 'echo $$ > "$0/pid.part" && mv "$0/pid.part" "$0/pid" && exec "$@"' "$dir" "$@"
status=$?
stty -a >"$dir/stty.part" 2>&1
mv "$dir/stty.part" "$dir/stty"
echo "$status" >"$dir/status.part"
mv "$dir/status.part" "$dir/status"
exec sleep 1000000
WRAPPER

new_window() {
    tm kill-session -t "$T_SESSION" >/dev/null 2>&1
    rm -f "$T_DIR/pid" "$T_DIR/stty" "$T_DIR/status"
    STATUS=
    tm new-session -d -s "$T_SESSION" -x 80 -y 25 -c "$WORK_DIR" "$1" ||
        fail "tmux could not start a session"
}

start_program() {
    local command
    command=$(printf '%q ' bash "$T_DIR/run.sh" "$T_DIR" "$@")
    new_window "$command"
    local i
    for i in $(seq 200); do
        [ -s "$T_DIR/pid" ] && return 0
        sleep 0.05
    done
    fail "the program did not start: $*"
}

start_kemi() { start_program "$KEMI" "$@"; }

start_shell() {
    new_window "$(printf '%q ' env PS1='$ ' bash --norc --noprofile -i)"
    wait_for_text '$'
}

send_keys() { tm send-keys -t "$T_SESSION" "$@"; }
type_text() { tm send-keys -t "$T_SESSION" -l "$1"; }

program_pid() { cat "$T_DIR/pid"; }
send_signal() { kill -s "$1" "$(program_pid)"; }

resize() { tm resize-window -t "$T_SESSION" -x "$1" -y "$2"; }

screen_text() { tm capture-pane -p -t "$T_SESSION"; }
screen_colours() { tm capture-pane -p -e -t "$T_SESSION"; }
row_text() { screen_text | sed -n "${1}p"; }
char_at() {
    local LC_ALL=C.UTF-8 line
    line=$(row_text "$1")
    printf '%s\n' "${line:$(($2 - 1)):1}"
}
pane_flag() { tm display-message -p -t "$T_SESSION" "#{$1}"; }

dump_screen() {
    echo "---- screen ($(pane_flag pane_width) x $(pane_flag pane_height)) ----" >&2
    screen_text | cat -n >&2
    echo "------------------------------------" >&2
}

fail() {
    echo "FAIL: $TEST_NAME: $*" >&2
    [ -n "$STATUS" ] && echo "exit status: $STATUS" >&2
    dump_screen
    exit 1
}

pass() { echo "ok: $TEST_NAME"; }

# Polls every 50 ms until the check succeeds or SECS have gone.
wait_until() {
    local seconds=$1
    shift
    local tries=$((seconds * 20))
    while [ "$tries" -gt 0 ]; do
        "$@" && return 0
        sleep 0.05
        tries=$((tries - 1))
    done
    return 1
}

on_screen() { screen_text | grep -qF -- "$1"; }
not_on_screen() { ! on_screen "$1"; }

wait_for_text() {
    wait_until "${2:-10}" on_screen "$1" || fail "timed out waiting for \"$1\" on the screen"
}

wait_gone() {
    wait_until "${2:-10}" not_on_screen "$1" || fail "\"$1\" is still on the screen"
}

wait_exit() {
    wait_until "${1:-10}" test -s "$T_DIR/status" || fail "the program did not end"
    STATUS=$(cat "$T_DIR/status")
}

assert_status() {
    [ -n "$STATUS" ] || wait_exit
    [ "$STATUS" = "$1" ] || fail "exit status $STATUS, expected $1"
}

# Whether stty -a lists the mode word as on (not "-word").
stty_has() { tr ' ;' '\n\n' <"$T_DIR/stty" | grep -qx -- "$1"; }

assert_sane_terminal() {
    [ -n "$STATUS" ] || wait_exit
    stty_has echo || fail "echo is off after the end: $(cat "$T_DIR/stty")"
    stty_has icanon || fail "icanon is off after the end: $(cat "$T_DIR/stty")"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "the alternate screen is still on"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse reporting is still on"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "the cursor is still hidden"
    [ "$(pane_flag keypad_cursor_flag)" = 0 ] || fail "the cursor keys are still in application mode"
}
