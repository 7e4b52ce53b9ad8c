# The turn kept on disk: a run ended by a hang-up is offered back at the
# next start and goes on where it was; N, --new and --resume (each turn set
# aside beside those before); the farewell forgets it. (A second kemi, and files that cannot be written or read:
# test_kept_turn_files.)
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

# --resume goes on without the question; --new starts afresh without it,
# and sets the turn aside beside the first one, which stays as it was.
start_again C --resume
wait_for_chart 3 6 "" ""
send_signal TERM
wait_exit
start_again C --new
wait_for_row 23 "░░░░░░░░░░░░░░░░"
wait_for_text "Enter new speeds, separated by spaces."
not_on_screen "Go on with" || fail "--new asked"
grep -q '"speeds":\[5,10,31\],"impulse":8' "$KEPT.old" ||
    fail "the first turn set aside was replaced: $(cat "$KEPT.old")"
grep -q '"speeds":\[6\],"impulse":3' "$KEPT.old.2" || fail "the second turn set aside is not turn.json.old.2"

# The farewell forgets the turn: the next start asks nothing.
send_escape
wait_for_text "Do you really want to quit?  (Y/N)"
send_keys y
assert_status 0
[ ! -e "$KEPT" ] || fail "the farewell left a kept turn: $(cat "$KEPT")"
start_again C
wait_for_row 23 "░░░░░░░░░░░░░░░░"
not_on_screen "Go on with" || fail "a turn was offered after the farewell"
pass
