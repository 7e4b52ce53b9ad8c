# The turn kept on disk: a run ended by a hang-up is offered back at the
# next start and goes on where it was; N, --new and --resume; the farewell
# forgets it; a second kemi keeps nothing while the first runs; a turn that
# cannot be written costs one line at the end; a file that cannot be read
# gives a notice, a fresh start and is kept aside.
source "$(dirname "$0")/lib.sh" "$@"

KEPT=$STATE_DIR/kemi/turn.json
QUESTION="Go on with the turn left on impulse 7 (speeds 5 10 31)? (Y/N)"

# A turn on impulse 7 with a speed added on the way, then a hang-up (as an
# ssh connection that drops).
start_turn "5 31" C --seed 3
send_keys X X X
wait_for_chart 4 "5 31" 31 3
send_keys a
wait_for_text "Enter new speeds, separated by spaces."
type_text "10"
send_keys Enter
send_keys X X X
wait_for_chart 7 "5 10 31" "5 10 31" "1 2 6"
chart=$(stable_image)
send_signal HUP
wait_exit
assert_sane_terminal
[ -s "$KEPT" ] || fail "no turn kept after the hang-up"

# Started again: the question before the title; Y goes on on impulse 7 with
# the same speeds and moves, and the turn goes on from there.
start_again C --seed 3
wait_for_text "$QUESTION"
not_on_screen "░░░░░░░░" || fail "the title came before the question"
send_keys y
wait_for_image "$chart"
send_keys X
wait_for_chart 8 "5 10 31" 31 7
send_signal TERM
wait_exit

# N: a new start as without a kept turn (the title, then the speed entry);
# the kept turn is set aside, not offered again.
start_again C
wait_for_text "Go on with the turn left on impulse 8 (speeds 5 10 31)? (Y/N)"
send_keys n
wait_for_row 23 "░░░░░░░░░░░░░░░░"
wait_for_text "Enter new speeds, separated by spaces."
[ -s "$KEPT.old" ] || fail "the turn N left is not kept aside"
type_text "6"
send_keys Enter
send_keys X X
wait_for_chart 3 6 "" ""
send_signal TERM
wait_exit

# --resume goes on without the question; --new starts afresh without it.
start_again C --resume
wait_for_chart 3 6 "" ""
send_signal TERM
wait_exit
start_again C --new
wait_for_row 23 "░░░░░░░░░░░░░░░░"
wait_for_text "Enter new speeds, separated by spaces."
not_on_screen "Go on with" || fail "--new asked"

# The farewell forgets the turn: the next start asks nothing.
send_escape
wait_for_text "Do you really want to quit?  (Y/N)"
send_keys y
assert_status 0
[ ! -e "$KEPT" ] || fail "the farewell left a kept turn: $(cat "$KEPT")"
start_again C
wait_for_row 23 "░░░░░░░░░░░░░░░░"
not_on_screen "Go on with" || fail "a turn was offered after the farewell"

# A second kemi while the first runs: it says once that it keeps nothing,
# runs as usual, and the first one's turn stays as the first kept it.
start_turn "12" C
send_keys X X
wait_for_chart 3 12 12 1
first=$(cat "$KEPT")
tm new-session -d -s second -x 80 -y 25 -c "$WORK_DIR" "$KEMI" C
second_has() { tm capture-pane -p -t second | grep -qF -- "$1"; }
wait_until 20 second_has "Another kemi is running: this one does not keep its turn." ||
    fail "the second kemi did not say that it keeps nothing"
tm send-keys -t second Space
wait_until 20 second_has "Enter new speeds, separated by spaces." || fail "the second kemi did not start"
tm send-keys -t second -l "20"
tm send-keys -t second Enter X X X X
wait_until 20 second_has "IMPULSE  5" || fail "the second kemi's turn did not go on"
[ "$(cat "$KEPT")" = "$first" ] || fail "the second kemi wrote over the first one's turn"
tm kill-session -t second
send_keys X
wait_for_chart 4 12 "" ""
grep -q '"impulse":4' "$KEPT" || fail "the first kemi no longer keeps its turn"
send_signal TERM
wait_exit

# A turn that cannot be written (a folder in its place): kemi goes on, and
# says so in one line on standard error at its end.
start_kemi_logged C
wait_for_text "Enter new speeds, separated by spaces."
rm -f "$KEPT"
mkdir -p "$KEPT/in the way"
type_text "5"
send_keys Enter
send_keys X X
wait_for_chart 3 5 "" ""
send_keys C-c
assert_status 130
[ "$(wc -l <"$STDERR_FILE")" = 1 ] && grep -q "^kemi: the turn could not be kept in .*turn.json: " "$STDERR_FILE" ||
    fail "not one line about the turn not kept: $(cat "$STDERR_FILE")"

# Kept turns that cannot be read: each gives the notice, then a fresh start
# (the title, the speed entry), and stays, byte for byte, as turn.json.bad.
good='{"version":1,"speeds":[5],"impulse":7,"movesMade":[0,0,0,0,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,7],"colour":"colour"}'
bad_file() {
    case "$1" in
    truncated) printf '%s' "${good:0:50}" >"$KEPT" ;;
    version) printf '%s' "${good/\"version\":1/\"version\":2}" >"$KEPT" ;;
    speed-range) printf '%s' "${good/\[5\]/[5,40]}" >"$KEPT" ;;
    impulse-range) printf '%s' "${good/\"impulse\":7/\"impulse\":33}" >"$KEPT" ;;
    huge) head -c 10485760 /dev/zero | tr '\0' ' ' >"$KEPT" ;;
    directory) mkdir "$KEPT" ;;
    unreadable) printf '%s' "$good" >"$KEPT" && chmod 000 "$KEPT" ;;
    esac
}
for kind in truncated version speed-range impulse-range huge directory unreadable; do
    # root reads a file whatever its mode
    [ "$kind" = unreadable ] && [ "$(id -u)" = 0 ] && continue
    rm -rf "$STATE_DIR"
    mkdir -p "$STATE_DIR/kemi"
    bad_file "$kind"
    [ -d "$KEPT" ] && before=directory || before=$(cksum <"$KEPT")
    start_again C
    wait_for_text "The kept turn could not be read; kemi starts afresh (kept as turn.json.bad)."
    not_on_screen "Go on with" || fail "$kind: a bad turn was offered"
    send_keys Space
    wait_for_row 23 "░░░░░░░░░░░░░░░░"
    wait_for_text "Enter new speeds, separated by spaces."
    if [ "$before" = directory ]; then
        [ -d "$KEPT.bad" ] || fail "$kind: not kept aside"
    else
        chmod 600 "$KEPT.bad" 2>/dev/null
        [ "$(cksum <"$KEPT.bad")" = "$before" ] || fail "$kind: not kept aside as it was"
    fi
    type_text "5"
    send_keys Enter
    wait_for_chart 1 5 ""
    grep -q '"impulse":1' "$KEPT" || fail "$kind: the new turn is not kept"
    send_signal TERM
    wait_exit
done
pass
