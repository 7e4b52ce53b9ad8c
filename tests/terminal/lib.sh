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
#   start_again [ARGS...]        as start_kemi, with the turn the last run
#                                kept (every other start has none)
#   run_plain [ARGS...]          kemi without a terminal, standard input from
#                                $STDIN (by default /dev/null), ended after 20
#                                seconds; sets OUT, ERR and CODE
#   start_kemi_logged [ARGS...]  as start_kemi, with kemi's standard error in
#                                the file $STDERR_FILE
#   start_turn SPEEDS [ARGS...]  kemi with ARGS, SPEEDS typed at the first
#                                speed entry; returns on the chart of impulse 1
#   enter_speeds SPEEDS          at the speed entry (waited for), SPEEDS typed;
#                                returns on the chart of impulse 1
#   start_as_user [ARGS...]      as start_again, run by an ordinary user: root
#                                reads and writes whatever a mode says, so as
#                                root this is the unprivileged user 65534
#                                (with setpriv), from a copy of kemi it may
#                                run; can_start_as_user fails where that
#                                cannot be, user_owns_state makes $STATE_DIR
#                                and all in it that user's
#   fresh_state                  an empty $STATE_DIR/kemi/, private as kemi
#                                makes it (whatever the umask)
#   The program runs in $WORK_DIR (empty; copy files there first), keeps its
#   turn in $STATE_DIR/kemi/ (XDG_STATE_HOME, empty at the start), reads its
#   configuration (a chart file) in $CONFIG_DIR/kemi/ (XDG_CONFIG_HOME, empty
#   at the start: a developer's own charts change nothing here), with TERM
#   as tmux sets it, in the C.UTF-8 locale (start_program env LC_ALL=C ...
#   for another). A wrapper waits for it to end, then writes its exit
#   status and `stty -a` to files and keeps the window open for capture.
#
# Input:
#   send_keys KEY...             tmux key names: y, Enter, Escape, C-c, C-z,
#                                F1, BTab, Up, NPage, ...
#   send_bytes HEX...            bytes in one write, e.g. send_bytes 1b 59
#   send_escape                  Escape alone, then a pause longer than the
#                                program's escape delay
#   type_text TEXT               TEXT literally
#   send_mouse EVENT             a mouse event as the terminal reports it:
#                                wheel-up, wheel-down, left or right (a click:
#                                the press, and its release 20 ms later)
#   send_signal SIG              kill -SIG to the program (started by start_*)
#   resize COLS ROWS             resizes the window
#
# Looking:
#   screen_text                  the window as text (UTF-8), one line per row
#   screen_colours               the same with SGR colour sequences (-e), the
#                                PC colours in their 16-colour codes however
#                                they were sent (see sent_colours)
#   sent_colours                 the same as the terminal got them: in 256
#                                colours the VGA values' indices, 38;5;N
#   row_text N                   row N (1..25) as text
#   char_at ROW COL              the character in one cell (1-based)
#   cell_colours ROW COL [sent]  the colours of one cell as the SGR numbers of
#                                its foreground and background, e.g. "96 43"
#                                (with sent: as sent, e.g. "38;5;87 48;5;130")
#   sgr_codes                    every SGR parameter used on the screen, one a
#                                line, e.g. 37 and 40 on a monochrome screen
#   chart_marks ROW              the numbers 1 to 32 whose cell of the chart is
#                                marked on ROW (9 impulse, 11 speeds, 13
#                                moving), e.g. "3 16"
#   screen_image                 the screen's text and colours, the blinking
#                                cursor of an answer line masked: a screen to
#                                compare with the same screen later
#   stable_image                 screen_image once it has stayed the same for
#                                250 ms (the screen has been drawn whole)
#   pane_flag NAME               a tmux format value of the pane, e.g.
#                                alternate_on, mouse_any_flag, cursor_flag
#
# Waiting (each fails after SECS, by default 20):
#   wait_for_text TEXT [SECS]    until TEXT is on the screen
#   wait_for_row N TEXT [SECS]   until TEXT is on row N
#   wait_gone TEXT [SECS]        until TEXT is no longer on the screen
#   wait_for_image IMAGE [SECS]  until screen_image gives IMAGE
#   wait_for_chart IMPULSE SPEEDS MOVERS MOVES [SECS]
#                                until the chart shows the impulse, the speeds
#                                listed, the speeds that move and their move
#                                numbers, e.g. 16 "3 8 16" "8 16" "4 8"; ""
#                                for no movers
#
# Checking:
#   assert_colours ROW COL PATTERN MESSAGE
#                                the cell's "FG BG" (see cell_colours) matches
#                                the shell pattern, e.g. "96 43" or "* 41"
#   assert_monochrome MESSAGE    only black and light grey on the screen
#   assert_size_request COLS ROWS
#                                the window shows only the centred line that
#                                asks for a larger window
#   fail MESSAGE                 fails the test with the screen dump
#
# The end:
#   wait_exit [SECS]             until the program has ended; sets STATUS
#   assert_status N              the program ended with status N
#   assert_sane_terminal         after the end: stty shows the modes from
#                                before the start (echo and icanon among
#                                them), no alternate screen, no mouse
#                                reporting, the cursor shown, keypad and cursor
#                                keys normal
#   pass                         prints the test's name and "ok"
#   skip_case MESSAGE            says that a case of the test is left out,
#                                and why
#
# Other:
#   free_port                    prints a loopback TCP port no one listens on
#                                now, e.g. for --table-at

set -u

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
    echo "usage: $0 path/to/kemi" >&2
    exit 2
fi
KEMI=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
TEST_NAME=$(basename "$0" .sh)

unset TMUX TMUX_PANE LC_ALL LC_CTYPE
export LANG=C.UTF-8
T_SOCKET=kemi-test-$$
T_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kemi-test.XXXXXX")
WORK_DIR=$T_DIR/work
mkdir -p "$WORK_DIR"
# The kept turn of this test alone: $STATE_DIR/kemi/turn.json; and a
# configuration folder of its own, never the person's.
export XDG_STATE_HOME=$T_DIR/state
STATE_DIR=$XDG_STATE_HOME
export XDG_CONFIG_HOME=$T_DIR/config
CONFIG_DIR=$XDG_CONFIG_HOME
T_SESSION=kemi
STATUS=

tm() { tmux -u -L "$T_SOCKET" -f /dev/null "$@"; }

cleanup() {
    tm kill-server >/dev/null 2>&1
    # A test may leave a folder it made read-only.
    chmod -R u+rwX "$T_DIR" 2>/dev/null
    rm -rf "$T_DIR"
}
trap cleanup EXIT

# The PC colours 0 to 15: their indices in a 256-colour palette (the VGA
# values) and their 16-colour codes (the PC's blue is 1, the terminal's 4).
VGA_INDICES=(16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231)
TERMINAL_COLOURS=(0 4 2 6 1 5 3 7 8 12 10 14 9 13 11 15)
for pc in $(seq 0 15); do
    c=${TERMINAL_COLOURS[pc]}
    if [ "$c" -lt 8 ]; then fg=$((30 + c)) bg=$((40 + c)); else fg=$((90 + c - 8)) bg=$((100 + c - 8)); fi
    printf 's/\x1b\\[38;5;%sm/\x1b[%sm/g\ns/\x1b\\[48;5;%sm/\x1b[%sm/g\n' \
        "${VGA_INDICES[pc]}" "$fg" "${VGA_INDICES[pc]}" "$bg"
done >"$T_DIR/vga.sed"

# The wrapper: writes "stty.before", runs the command (its pid in "pid"),
# then writes "stty" and, last, "status", and keeps the window open.
cat >"$T_DIR/run.sh" <<'WRAPPER'
dir=$1
shift
stty -a >"$dir/stty.before" 2>&1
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
    # Each start begins with nothing kept, unless it is start_again's.
    [ -n "${T_KEEP_STATE:-}" ] || rm -rf "$STATE_DIR"
    rm -f "$T_DIR/pid" "$T_DIR/stty" "$T_DIR/stty.before" "$T_DIR/status"
    STATUS=
    # The server leaves with its last session: a new one may meet it on its
    # way out, and is tried again.
    local try
    for try in 1 2 3 4 5; do
        tm new-session -d -s "$T_SESSION" -x 80 -y 25 -c "$WORK_DIR" "$1" 2>/dev/null && return 0
        sleep 0.1
        tm has-session -t "$T_SESSION" 2>/dev/null && return 0
    done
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
start_again() { T_KEEP_STATE=1 start_program "$KEMI" "$@"; }

run_plain() {
    timeout 20 "$KEMI" "$@" <"${STDIN:-/dev/null}" >"$T_DIR/out" 2>"$T_DIR/err"
    CODE=$?
    OUT=$(cat "$T_DIR/out")
    ERR=$(cat "$T_DIR/err")
}

STDERR_FILE=$T_DIR/stderr
start_kemi_logged() {
    rm -f "$STDERR_FILE"
    start_program bash -c 'exec "$@" 2>"$0"' "$STDERR_FILE" "$KEMI" "$@"
}

start_turn() {
    local speeds=$1
    shift
    start_kemi "$@"
    enter_speeds "$speeds"
}

enter_speeds() {
    wait_for_text "Enter new speeds, separated by spaces."
    type_text "$1"
    send_keys Enter
    wait_for_text "IMPULSE  1"
}

fresh_state() {
    rm -rf "$STATE_DIR"
    (umask 077 && mkdir -p "$STATE_DIR/kemi")
}

ORDINARY_ID=65534
can_start_as_user() {
    [ "$(id -u)" != 0 ] || setpriv --reuid=$ORDINARY_ID --regid=$ORDINARY_ID --clear-groups true 2>/dev/null
}

user_owns_state() {
    if [ "$(id -u)" = 0 ]; then chown -R "$ORDINARY_ID:$ORDINARY_ID" "$STATE_DIR"; fi
}

start_as_user() {
    if [ "$(id -u)" != 0 ]; then
        start_again "$@"
        return
    fi
    if [ ! -x "$T_DIR/user/kemi" ]; then
        # The user may pass through the test's folder, not read it.
        chmod 711 "$T_DIR"
        mkdir -p "$T_DIR/user"
        # With its full screen beside it, as in the build.
        cp "$KEMI" "$T_DIR/user/kemi"
        cp "$(dirname "$KEMI")/kemi-screen.so" "$T_DIR/user/"
        chmod 755 "$T_DIR/user" "$T_DIR/user/kemi" "$T_DIR/user/kemi-screen.so"
    fi
    T_KEEP_STATE=1 start_program setpriv --reuid=$ORDINARY_ID --regid=$ORDINARY_ID --clear-groups \
        "$T_DIR/user/kemi" "$@"
}

start_shell() {
    new_window "$(printf '%q ' env PS1='$ ' bash --norc --noprofile -i)"
    wait_for_text '$'
}

send_keys() { tm send-keys -t "$T_SESSION" "$@"; }
send_bytes() { tm send-keys -t "$T_SESSION" -H "$@"; }
type_text() { tm send-keys -t "$T_SESSION" -l "$1"; }
send_escape() {
    send_keys Escape
    sleep 0.1
}

# X10 mouse reports (ESC [ M, then button, column and row, each + 32), the
# form this terminal's description asks for; column 40, row 13. A click is
# its press and, as a hand makes it, its release a moment later.
send_mouse() {
    case "$1" in
    wheel-up) send_bytes 1b 5b 4d 60 48 2d ;;
    wheel-down) send_bytes 1b 5b 4d 61 48 2d ;;
    left | right)
        send_bytes 1b 5b 4d "$([ "$1" = left ] && echo 20 || echo 22)" 48 2d
        sleep 0.02
        send_bytes 1b 5b 4d 23 48 2d
        ;;
    *) fail "send_mouse: no such event: $1" ;;
    esac
}

program_pid() { cat "$T_DIR/pid"; }
send_signal() { kill -s "$1" "$(program_pid)"; }

resize() { tm resize-window -t "$T_SESSION" -x "$1" -y "$2"; }

screen_text() { tm capture-pane -p -t "$T_SESSION"; }
# The colours as sent (tmux's terminal has 256 colours: kemi sends the PC
# colours as the VGA values' indices, 38;5;N and 48;5;N).
sent_colours() { tm capture-pane -p -e "$@" -t "$T_SESSION"; }
# The same with each of those indices written as the 16-colour code of its
# PC colour, so that a test reads PC colours however they were sent.
screen_colours() { sent_colours "$@" | sed -f "$T_DIR/vga.sed"; }
row_text() { screen_text | sed -n "${1}p"; }
char_at() {
    local LC_ALL=C.UTF-8 line
    line=$(row_text "$1")
    printf '%s\n' "${line:$(($2 - 1)):1}"
}

# The cell of number s (1 to 32) is columns 13 + 2s and 14 + 2s; a marked
# cell shows "▐█".
marks_on_line() {
    local LC_ALL=C.UTF-8 s marks=""
    for s in $(seq 32); do
        [ "${1:$((12 + 2 * s)):1}" = "█" ] && marks="$marks $s"
    done
    echo "${marks# }"
}

chart_marks() { marks_on_line "$(row_text "$1")"; }

# A row of the list under the chart: the label, then the numbers in columns
# five wide from column 15.
list_row() {
    local row=$1 n
    shift
    for n in "$@"; do row+=$(printf '%-5s' "$n"); done
    row="${row%"${row##*[! ]}"}"
    printf '%s\n' "$row"
}

# Whether the chart shows IMPULSE SPEEDS MOVERS MOVES (see wait_for_chart).
chart_is() {
    local -a rows
    mapfile -t rows < <(screen_text)
    # shellcheck disable=SC2086
    [[ "${rows[8]}" == *"$(printf 'IMPULSE %2d' "$1")"* ]] &&
        [ "$(marks_on_line "${rows[8]}")" = "$1" ] &&
        [ "$(marks_on_line "${rows[10]}")" = "$2" ] &&
        [ "$(marks_on_line "${rows[12]}")" = "$3" ] &&
        if [ -z "$3" ]; then
            [ "${rows[18]}" = " MOVING       Nobody moves" ] && [ "${rows[21]}" = " # MOVES" ]
        else
            [ "${rows[18]}" = "$(list_row " MOVING       " $3)" ] &&
                [ "${rows[21]}" = "$(list_row " # MOVES      " ${4:-})" ]
        fi
}

wait_for_chart() {
    wait_until "${5:-20}" chart_is "$@" ||
        fail "the chart does not show impulse $1, speeds \"$2\", movers \"$3\" and moves \"${4:-}\""
}

# The colours in force at ROW COL: the SGR sequences of rows 1 to ROW are
# followed from the top, as the colours carry over from one row to the next.
cell_colours() {
    local LC_ALL=C.UTF-8 fore=39 back=49 row=0 col i j line text params code
    local -a pieces codes
    local source=screen_colours
    [ "${3:-}" = sent ] && source=sent_colours
    while IFS= read -r line; do
        row=$((row + 1))
        col=0
        # Piece 0 is the text before the first ESC; every other piece is
        # "[" parameters "m" and the text after the sequence.
        IFS=$'\e' read -r -d '' -a pieces <<<"$line" || true
        for i in "${!pieces[@]}"; do
            text=${pieces[i]%$'\n'}
            if [ "$i" -gt 0 ]; then
                params=${text#[}
                params=${params%%m*}
                text=${text#*m}
                IFS=';' read -r -a codes <<<"$params"
                [ ${#codes[@]} -gt 0 ] || codes=(0)
                for ((j = 0; j < ${#codes[@]}; ++j)); do
                    code=${codes[j]}
                    case "$code" in
                    0) fore=39 back=49 ;;
                    3[0-7] | 39 | 9[0-7]) fore=$code ;;
                    4[0-7] | 49 | 10[0-7]) back=$code ;;
                    38 | 48)
                        # 38;5;N or 48;5;N: a colour of the 256.
                        if [ "$code" = 38 ]; then fore="38;5;${codes[j + 2]}"; else back="48;5;${codes[j + 2]}"; fi
                        j=$((j + 2))
                        ;;
                    esac
                done
            fi
            if [ "$row" = "$1" ] && [ $((col + ${#text})) -ge "$2" ]; then
                echo "$fore $back"
                return 0
            fi
            col=$((col + ${#text}))
        done
        [ "$row" = "$1" ] && break
    done < <("$source" -N)
    echo "$fore $back"
}

sgr_codes() {
    screen_colours | grep -o $'\e\\[[0-9;]*m' | tr -d $'\e[m' | tr ';' '\n' | sort -un
}

# The editor's cursor glyphs (CP437 8 and 10) blink; anything else that
# changes is a change of the screen.
screen_image() { screen_colours -N | sed 's/[◘◙]/*/g'; }

# The same image for 250 ms: longer than a blink of the answer line's
# cursor, which turns every 125 ms.
stable_image() {
    local before now same=0 tries=200
    before=$(screen_image)
    while [ "$tries" -gt 0 ]; do
        sleep 0.05
        now=$(screen_image)
        if [ "$now" = "$before" ]; then
            same=$((same + 1))
            [ "$same" -ge 5 ] && { printf '%s\n' "$now"; return 0; }
        else
            same=0
        fi
        before=$now
        tries=$((tries - 1))
    done
    fail "the screen does not settle"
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

free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

pass() { echo "ok: $TEST_NAME"; }
skip_case() { echo "skipped: $TEST_NAME: $*"; }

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
    wait_until "${2:-20}" on_screen "$1" || fail "timed out waiting for \"$1\" on the screen"
}

row_has() { row_text "$1" | grep -qF -- "$2"; }

wait_for_row() {
    wait_until "${3:-20}" row_has "$1" "$2" || fail "timed out waiting for \"$2\" on row $1"
}

wait_gone() {
    wait_until "${2:-20}" not_on_screen "$1" || fail "\"$1\" is still on the screen"
}

shows_image() { [ "$(screen_image)" = "$1" ]; }

wait_for_image() {
    wait_until "${2:-20}" shows_image "$1" || {
        diff <(printf '%s\n' "$1") <(screen_image) | cat -v >&2
        fail "the screen is not what it was (diff above: < expected, > shown)"
    }
}

wait_exit() {
    wait_until "${1:-20}" test -s "$T_DIR/status" || fail "the program did not end"
    STATUS=$(cat "$T_DIR/status")
}

assert_status() {
    [ -n "$STATUS" ] || wait_exit
    [ "$STATUS" = "$1" ] || fail "exit status $STATUS, expected $1"
}

assert_colours() {
    local got
    got=$(cell_colours "$1" "$2")
    # shellcheck disable=SC2254
    case "$got" in
    $3) ;;
    *) fail "$4: row $1 column $2 is in colours \"$got\", expected \"$3\"" ;;
    esac
}

assert_monochrome() {
    local others
    others=$(sgr_codes | grep -vxE '0|30|37|39|40|47|49' | tr '\n' ' ')
    [ -z "$others" ] || fail "$1: colours other than black and light grey: SGR $others"
}

assert_size_request() {
    local message="kemi needs a window of at least 80 x 25 (now $1 x $2)"
    local row=$(($2 / 2 + 1)) indent=$((($1 - ${#message}) / 2))
    wait_for_text "$message"
    [ "$(screen_text | grep -c .)" = 1 ] || fail "more than the request on the screen"
    [ "$(row_text "$row")" = "$(printf '%*s' "$indent" '')$message" ] ||
        fail "the request is not centred on row $row"
}

# Whether stty -a lists the mode word as on (not "-word").
stty_has() { tr ' ;' '\n\n' <"$T_DIR/stty" | grep -qx -- "$1"; }

assert_sane_terminal() {
    [ -n "$STATUS" ] || wait_exit
    stty_has echo || fail "echo is off after the end: $(cat "$T_DIR/stty")"
    stty_has icanon || fail "icanon is off after the end: $(cat "$T_DIR/stty")"
    # The modes as before (the window's size may have changed meanwhile).
    diff <(sed 's/rows [0-9]*; columns [0-9]*;//' "$T_DIR/stty.before") \
        <(sed 's/rows [0-9]*; columns [0-9]*;//' "$T_DIR/stty") >&2 ||
        fail "the terminal's modes are not those from before the start (diff above)"
    [ "$(pane_flag alternate_on)" = 0 ] || fail "the alternate screen is still on"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse reporting is still on"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "the cursor is still hidden"
    [ "$(pane_flag keypad_cursor_flag)" = 0 ] || fail "the cursor keys are still in application mode"
}
