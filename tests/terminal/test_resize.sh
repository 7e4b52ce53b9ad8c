# A window made too small and large again, on the title, on the speed entry
# with an answer half typed, and on the chart: the small window shows only
# the request for a larger one; large again, the screen is as it was, the
# program has kept its state and the answer line goes on taking keys; keys
# pressed meanwhile wait until the screen can be shown.
source "$(dirname "$0")/lib.sh" "$@"

start_kemi C --seed 1

# The title (held 3500 ms): too small in both directions, then whole again.
wait_for_row 23 "░░░░░░░░░░░░░░░░"
title=$(stable_image)
resize 60 20
assert_size_request 60 20
resize 80 25
wait_for_image "$title"

# The speed entry with "3 1" typed: one row short, and back; then one column
# short while a digit is typed, and back: the digits typed before, during and
# after are all in the answer, and all are listed.
wait_for_text "Enter new speeds, separated by spaces."
type_text "3 1"
wait_for_row 14 "│      3 1"
entry=$(stable_image)
resize 80 24
assert_size_request 80 24
resize 80 25
wait_for_image "$entry"
resize 79 25
assert_size_request 79 25
type_text "6"
resize 80 25
wait_for_row 14 "│      3 16"
type_text " 8"
wait_for_row 14 "│      3 16 8"
send_keys Enter
wait_for_chart 1 "3 8 16" ""

# The chart on impulse 2: whole again after the small window, and the turn
# goes on from there (the next movement is 8 and 16 on impulse 4).
send_keys Space
wait_for_chart 2 "3 8 16" 16 1
chart=$(stable_image)
resize 79 24
assert_size_request 79 24
resize 80 25
wait_for_image "$chart"
send_keys Space
wait_for_chart 4 "3 8 16" "8 16" "1 2"

# Keys pressed while the window is too small act only once the screen can
# be shown: two X at 70 x 20 leave the turn (as kept on disk) on impulse 4
# and the request standing; large again, they step on to impulse 6.
kept_impulse() { grep -o '"impulse":[0-9]*' "$STATE_DIR/kemi/turn.json" | cut -d: -f2; }
[ "$(kept_impulse)" = 4 ] || fail "the turn kept is not on impulse 4: $(cat "$STATE_DIR/kemi/turn.json")"
resize 70 20
assert_size_request 70 20
send_keys X X
sleep 0.5
assert_size_request 70 20
[ "$(kept_impulse)" = 4 ] || fail "keys acted while the window was too small"
resize 80 25
wait_for_chart 6 "3 8 16" 16 3

send_keys C-c
assert_status 130
assert_sane_terminal
pass
