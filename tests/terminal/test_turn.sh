# A turn on a real terminal: speeds typed, impulses stepped with the keys and
# the mouse wheel, speeds added and removed mid-turn, the end of the turn
# (the title, then the speed entry of a new turn), a turn abandoned with Esc,
# and quitting from the speed entry: the farewell line stays on the terminal
# and the status is 0.
source "$(dirname "$0")/lib.sh" "$@"

start_turn "3 16" C --seed 1
wait_for_chart 1 "3 16" ""
row_text 2 | grep -qF "Impulse   │  Ins = Add speeds" || fail "no key legend on row 2"

send_keys Space          # next movement: impulse 2, where 16 moves
wait_for_chart 2 "3 16" 16 1
send_keys x              # impulse 3
wait_for_chart 3 "3 16" ""
send_keys Left           # back to 2
wait_for_chart 2 "3 16" 16 1
send_keys End            # impulse 32: both make their last moves
wait_for_chart 32 "3 16" "3 16" "3 16"

# Each way of stepping, one after the other.
for step in Home:1 Down:2 Right:3 NPage:4 Up:3 L:2 BSpace:1 X:2 PPage:1; do
    send_keys "${step%:*}"
    wait_for_text "$(printf 'IMPULSE %2d' "${step#*:}")"
done
send_keys L              # at impulse 1: a chirp, and impulse 1 again
send_keys X
wait_for_chart 2 "3 16" 16 1
send_keys 7              # the keypad's Home
wait_for_chart 1 "3 16" ""
send_keys X X X X X X X X X X
wait_for_chart 11 "3 16" 3 1   # the first move of speed 3
for i in 1 2 3 4 5; do send_mouse wheel-down; done
wait_for_chart 16 "3 16" 16 8
send_mouse wheel-up
wait_for_chart 15 "3 16" ""
send_mouse wheel-down
wait_for_chart 16 "3 16" 16 8

# Speed 8 added on impulse 16 moves there with its fourth move; then 16
# removed: the chart stays on impulse 16.
send_keys a
wait_for_text "Enter new speeds, separated by spaces."
type_text "8"
send_keys Enter
wait_for_chart 16 "3 8 16" "8 16" "4 8"
send_keys r
wait_for_text "Enter the speeds you want to remove, separated by spaces."
assert_colours 1 2 "91 41" "the frame of the remove page"
type_text "16"
send_keys Enter
wait_for_chart 16 "3 8" 8 4
send_keys Space          # the next movement: 8 on impulse 20
wait_for_chart 20 "3 8" 8 5

# Past impulse 32 the turn ends: the title, then a new turn with an empty list.
send_keys End
wait_for_chart 32 "3 8" "3 8" "3 8"
send_keys Space
wait_for_text "░░░░░░░░░░░░░░░░"
enter_speeds 5
wait_for_chart 1 5 ""

send_escape              # a new turn, without the title
wait_for_text "Enter new speeds, separated by spaces."
send_escape
wait_for_text "Do you really want to quit?  (Y/N)"
send_keys y
assert_status 0
assert_sane_terminal

# The farewell stands on the person's own terminal, followed by two line
# ends, in white on blue.
wait_for_text "Live long and prosper."
screen_text | grep -qx "Live long and prosper." || fail "the farewell is not a line of its own"
farewell_row=$(screen_text | grep -nx "Live long and prosper." | head -1 | cut -d: -f1)
[ "$(pane_flag cursor_x)" = 0 ] && [ "$(pane_flag cursor_y)" = "$((farewell_row + 1))" ] ||
    fail "the cursor is not at the start of the second row below the farewell"
screen_colours | grep -F "Live long and prosper." | grep -q $'\e\\[[0-9;]*44m' ||
    fail "the farewell is not on blue"
pass
