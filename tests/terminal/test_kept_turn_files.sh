# The file of the kept turn: a second kemi keeps nothing while the first
# runs; a turn that cannot be written costs one line at the end. (Files
# that cannot be read: test_kept_turn_bad_files.)
source "$(dirname "$0")/lib.sh" "$@"

KEPT=$STATE_DIR/kemi/turn.json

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
pass
