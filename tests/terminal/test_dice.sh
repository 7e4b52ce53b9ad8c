# Dice and internal damage on a real terminal: D and I on the chart, the
# number asked for, the page of rolls with their tallies, and back to the
# chart on the same impulse, as it was; the mouse buttons open the same pages.
source "$(dirname "$0")/lib.sh" "$@"

start_turn "3 16" C --seed 1
send_keys Space
wait_for_chart 2 "3 16" 16 1
chart=$(stable_image)

# Ten dice: the ten rolls, and how many of each face, which must agree.
send_keys d
wait_for_text "Roll how many dice?"
assert_colours 11 31 "92 41" "the dice question"
type_text "10"
send_keys Enter
wait_for_text "10 Die Rolls"
wait_for_text "Press any key to continue..."
rolls=$(screen_text | grep -E '^ │ +[1-6]( +[1-6]){9} +│$' | tr -d '│')
[ -n "$rolls" ] || fail "no line of ten rolls"
for face in 1 2 3 4 5 6; do
    count=$(printf '%s\n' $rolls | grep -cx "$face")
    screen_text | grep -qE "(^|  )$count x $face( |$)" || fail "the tally of face $face is not $count (rolls:$rolls)"
done
send_keys Enter
wait_for_image "$chart"

# Five points of internal damage: the counts of the totals 2 to 12 add up
# to five.
send_keys i
wait_for_text "How many points of internal damage?"
type_text "5"
send_keys Enter
wait_for_text "Die Rolls for Internal Damage"
wait_for_text "Press any key to continue..."
totals=$(screen_text | grep -nF " 2    3    4    5    6    7    8    9   10   11   12" | cut -d: -f1)
[ -n "$totals" ] || fail "no row of the totals 2 to 12"
counts=$(row_text $((totals + 2)) | grep -E '^ │ +[-0-9]+( +[-0-9]+){10} +│$' | tr -d '│' | tr '-' '0')
[ -n "$counts" ] || fail "no row of counts under the totals"
[ $(($(echo $counts | tr ' ' '+'))) = 5 ] || fail "the counts ($counts) do not add up to 5"
send_keys x
wait_for_image "$chart"

# The left button is the dice key, the right one internal damage; Esc leaves
# the question.
send_mouse left
wait_for_text "Roll how many dice?"
send_escape
wait_for_image "$chart"
send_mouse right
wait_for_text "How many points of internal damage?"
send_escape
wait_for_image "$chart"

send_keys C-c
assert_status 130
assert_sane_terminal
pass
