# A volley on a real terminal: W on the chart, the weapon legend and the fire
# order "10 2P1 P2 4 DI", the report of its rolls (with --seed those of the
# command line's --fire), and back to the chart on the same impulse, as it
# was. Then a volley with anti-drones, whose hits add nothing to the total.
source "$(dirname "$0")/lib.sh" "$@"

start_turn "3 16" C --seed 1
send_keys Space
wait_for_chart 2 "3 16" 16 1
chart=$(stable_image)

send_keys w
wait_for_text "Enter the range, and the weapons being fired."
row_text 2 | grep -qF "│  P1  Phaser 1  │  DI   Disruptor    │" || fail "no weapon legend on row 2"
wait_for_text "Sample:  At range 10 firing 2 P1's, a P2 and 4 disruptors:  10 2P1 P2 4 DI"
assert_colours 17 18 "96 41" "the fire order prompt"
type_text "10 2P1 P2 4 DI"
wait_for_row 20 "│               10 2P1 P2 4 DI"
send_keys Enter

wait_for_text "Press a key..."
report=$(screen_text | sed -n '/WEAPONRY/,/TOTAL/p' | sed 's/^ *│ *//; s/ *│ *$//')
# The page rolls the dice that the command line rolls for the same seed: its
# report is the command line's without the dice after each line.
expected=$(LC_ALL=C.UTF-8 "$KEMI" --fire 10 2P1 P2 4 DI --seed 1 |
    LC_ALL=C.UTF-8 sed -n '/WEAPONRY/,/TOTAL/{s/^\(.\{24\}\).*/\1/;s/ *$//;p}')
[ -n "$expected" ] || fail "kemi --fire gave no report"
[ "$report" = "$expected" ] || fail "the report of seed 1 is not the command line's:
$report
the command line's:
$expected"
row=$(screen_text | grep -n "4 DI  " | cut -d: -f1)
assert_colours "$row" 29 "92 41" "a line of the report"

send_keys k
wait_for_image "$chart"

send_keys w
wait_for_text "Enter the range, and the weapons being fired."
type_text "3 4ADD P1"
send_keys Enter
wait_for_text "Press a key..."
report=$(screen_text | sed -n '/WEAPONRY/,/TOTAL/p' | sed 's/^ *│ *//; s/ *│ *$//')
add_hits=$(sed -n 's/^4 ADD *\([0-9]*\) *$/\1/p' <<<"$report")
p1_damage=$(sed -n 's/^1 P1 *[-0-9]* *\([-0-9]*\)$/\1/p' <<<"$report")
total=$(sed -n 's/^TOTAL *\([-0-9]*\)$/\1/p' <<<"$report")
[ -n "$add_hits" ] && [ "$add_hits" -gt 0 ] || fail "the anti-drones of seed 1 did not hit, or their line is not as it was:
$report"
[ -n "$p1_damage" ] && [ "$total" = "$p1_damage" ] ||
    fail "the total is not the damage of the P1 alone:
$report"
send_keys k
wait_for_image "$chart"

send_keys C-c
assert_status 130
assert_sane_terminal
pass
