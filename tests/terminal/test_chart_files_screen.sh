# Chart files on the full screen: the replacement said before the first
# screen, waiting for a key; the weapons page's legend with the added codes
# in the box's free places and, beyond them, on lines of their own (the
# built-in legend where it stood); a volley of an added weapon rolled as
# --fire rolls it; a file that does not read said whole, with the built-in
# charts alone in force.
source "$(dirname "$0")/lib.sh" "$@"

SAMPLE=$(cd "$(dirname "$0")/../.." && pwd)/data/charts-sample.txt

# A chart file of N made-up weapons W1, W2 ... of one bracket each.
added_weapons() {
    for i in $(seq 1 "$1"); do
        printf 'W%s   Weapon %s: one die, damage per roll\n' "$i" "$i"
        printf '     range        1   2   3   4   5   6\n'
        printf '     0-100        %s   1   1   1   1   1\n' "$((i % 9 + 1))"
    done
}

# From a notice before the first screen: a key, speed 5, the weapons page.
past_notice_to_weapons() {
    send_keys Space
    enter_speeds 5
    wait_for_chart 1 "5" "" ""
    send_keys w
    wait_for_text "Enter the range, and the weapons being fired."
}

# The legend's rows 1 to 11 as the built-in charts draw them.
start_turn "5" C --seed 2
send_keys w
wait_for_text "Enter the range, and the weapons being fired."
builtin_legend=$(screen_text | sed -n '1,11p')
send_keys C-c
assert_status 130

# The sample: its house rule said before the first screen, a key goes on.
mkdir -p "$CONFIG_DIR/kemi"
cp "$SAMPLE" "$CONFIG_DIR/kemi/charts.txt"
start_kemi C --seed 2
wait_for_text "P3: the chart from charts.txt replaces the built-in one"
wait_for_text "Press a key..."
screen_text | grep -qF "Enter new speeds" && fail "the speed entry came before the notice was read"
past_notice_to_weapons
legend=$(screen_text | sed -n '1,11p')
# The sample's two weapons stand in the box's first free places; nothing
# else of the legend moved but the house rule's name.
# (The box's free places: the first column's fifth row, the second's sixth,
# the fourth's fifth.)
row_text 6 | grep -qF "│  IC  Ion cannon│  DUO" || fail "IC is not in the box's first free place:
$legend"
row_text 7 | grep -qF "│  QS   Quake shot   │" || fail "QS is not in the box's next free place:
$legend"
diff <(sed -e '6,7d' <<<"$builtin_legend") <(sed -e '6,7d' <<<"$legend") >/dev/null ||
    fail "the built-in legend moved:
$legend"
type_text "10 2IC QS"
send_keys Enter
wait_for_text "Press a key..."
report=$(screen_text | sed -n '/WEAPONRY/,/TOTAL/p' | sed 's/^ *│ *//; s/ *│ *$//')
expected=$(LC_ALL=C.UTF-8 "$KEMI" --fire 10 2IC QS --seed 2 2>/dev/null |
    LC_ALL=C.UTF-8 sed -n '/WEAPONRY/,/TOTAL/{s/^\(.\{24\}\).*/\1/;s/ *$//;p}')
[ -n "$expected" ] && [ "$report" = "$expected" ] || fail "the volley of the file's weapons is not --fire's:
$report
--fire's:
$expected"
send_keys C-c
assert_status 130

# Three added weapons fill the box; five put two on a line under it.
for count in 3 5; do
    added_weapons "$count" >"$CONFIG_DIR/kemi/charts.txt"
    start_turn "5" C
    send_keys w
    wait_for_text "Enter the range, and the weapons being fired."
    screen=$(screen_text)
    for i in 1 2 3; do
        sed -n '2,7p' <<<"$screen" | grep -qE "│  W$i +Weapon $i +│" || fail "W$i is not in the box with $count added:
$screen"
    done
    if [ "$count" = 5 ]; then
        row_text 12 | grep -qE "^ │  W4   Weapon 4 +W5   Weapon 5 +│ *$" || fail "W4 and W5 are not on the line under the legend:
$screen"
        type_text "0 W5"
        send_keys Enter
        wait_for_text "Press a key..."
        screen_text | grep -qF "1 W5" || fail "W5 does not fire:
$(screen_text)"
    else
        [ "$(row_text 12 | tr -d ' ')" = "││" ] || fail "a line under the legend with 3 added: $(row_text 12)"
    fi
    send_keys C-c
    assert_status 130
done

# More than the page holds: the last line says how many more.
added_weapons 60 >"$CONFIG_DIR/kemi/charts.txt"
start_turn "5" C
send_keys w
wait_for_text "and 29 more: kemi --charts"
wait_for_text "Enter the range, and the weapons being fired."
send_keys C-c
assert_status 130

# A file that does not read: every problem with its place, then the
# built-in charts alone.
printf 'P1   Phaser 1: one die, damage per roll\n     range  1 2 3 4 5 6\n     0-4    9 8 7 6 5\n' \
    >"$CONFIG_DIR/kemi/charts.txt"
start_kemi C
wait_for_text "charts.txt:3:"
wait_for_text "alone are in force."
past_notice_to_weapons
[ "$(screen_text | sed -n '1,11p')" = "$builtin_legend" ] || fail "a bad file changed the legend"
send_keys C-c
assert_status 130
assert_sane_terminal
pass
