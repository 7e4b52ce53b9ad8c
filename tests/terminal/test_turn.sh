# A turn on a real terminal: speeds typed, a few impulses stepped through,
# then quitting from the speed entry of a new turn; the farewell line stays
# on the terminal and the status is 0.
source "$(dirname "$0")/lib.sh" "$@"

start_kemi C --seed 1
wait_for_text "Enter new speeds, separated by spaces." 15
type_text "3 16"
send_keys Enter
wait_for_text "IMPULSE  1"
row_text 2 | grep -qF "Impulse   │  Ins = Add speeds" || fail "no key legend on row 2"
row_text 19 | grep -qF "MOVING       Nobody moves" || fail "somebody moves on impulse 1"

send_keys Space          # next movement: impulse 2, where 16 moves
wait_for_text "IMPULSE  2"
[ "$(row_text 19 | cut -c 15-16)" = "16" ] || fail "speed 16 is not the mover of impulse 2"
[ "$(row_text 22 | cut -c 15)" = "1" ] || fail "speed 16 is not on its first move"
send_keys x              # impulse 3
wait_for_text "IMPULSE  3"
send_keys Left           # back to 2
wait_for_text "IMPULSE  2"
send_keys End            # impulse 32: both move
wait_for_text "IMPULSE 32"
[ "$(row_text 19 | cut -c 15-21)" = "3    16" ] || fail "3 and 16 do not move on impulse 32"

send_keys Escape         # a new turn, without the title
wait_for_text "Enter new speeds, separated by spaces."
send_keys Escape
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
