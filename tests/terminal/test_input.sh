# Input as terminals send it: Esc and a key in one write is an Alt chord,
# which does nothing; Esc alone, then a key, is Esc and that key; a key's
# sequence split by a pause is still that key, one left unfinished is
# dropped whole; a long paste is taken at once.
source "$(dirname "$0")/lib.sh" "$@"

# Alt-x, Alt-n and Alt-Backspace (Esc and the key in one write) on the chart
# and on an answer line: nothing happens.
start_turn "3 16" C --seed 1
send_keys x
wait_for_chart 2 "3 16" 16 1
chart=$(stable_image)
for chord in 78 6e 7f; do
    send_bytes 1b "$chord"
done
sleep 0.3
wait_for_image "$chart"
send_keys a
wait_for_text "Enter new speeds, separated by spaces."
type_text "8"
answer=$(stable_image)
for chord in 78 6e 7f; do
    send_bytes 1b "$chord"
done
sleep 0.3
wait_for_image "$answer"
send_keys Enter
wait_for_chart 2 "3 8 16" 16 1

# Esc alone, then Y a moment later, at the speed entry: the quit question,
# answered.
send_escape
wait_for_text "Enter new speeds, separated by spaces."
send_escape
wait_for_text "Do you really want to quit?  (Y/N)"
send_keys y
assert_status 0
assert_sane_terminal
wait_for_text "Live long and prosper."

# Right arrow split after its first two bytes by more than the escape delay:
# the next impulse, not Esc (a new turn), "[" and "C".
start_turn "3 16" C --seed 1
send_bytes 1b 5b
sleep 0.1
send_bytes 43
wait_for_chart 2 "3 16" 16 1


# 100 kB pasted into the fire order, whose field takes 40 characters (each
# one more beeps): kemi answers the Enter after it within a second or so.
send_keys w
wait_for_text "Enter the range"
{
    printf '10 P1'
    head -c 100000 /dev/zero | tr '\0' ' '
} >"$T_DIR/paste"
tm load-buffer "$T_DIR/paste"
tm paste-buffer -t "$T_SESSION"
send_keys Enter
wait_for_text "Press a key..." 3
row_text 12 | grep -q "1 P1 " || fail "the report is not of the pasted order"
send_keys Space
wait_for_chart 2 "3 16" 16 1

# A mouse report cut short over a slow link, then X 700 ms later: the
# unfinished report is dropped whole (not Esc, a new turn), X steps on.
send_bytes 1b 5b 4d
sleep 0.7
send_keys X
wait_for_chart 3 "3 16" ""

send_keys C-c
assert_status 130
assert_sane_terminal

# 100 clicks during the title are thrown away at once: the speed entry
# comes soon after the title's own time (its 3500 ms and the fanfare), not
# 150 ms later for each click (18 s); the bound leaves room for a machine
# busy with other tests.
start_kemi C
started=$(date +%s%N)
wait_for_row 23 "░░░░░░░░░░░░░░░░"
clicks=()
for i in $(seq 100); do clicks+=(1b 5b 4d 20 30 30 1b 5b 4d 23 30 30); done
send_bytes "${clicks[@]}"
wait_for_text "Enter new speeds, separated by spaces." 30
took=$((($(date +%s%N) - started) / 1000000))
[ "$took" -lt 8000 ] || fail "the title took $took ms with 100 clicks during it"
type_text "5"
send_keys Enter
wait_for_chart 1 5 ""
send_keys C-c
assert_status 130
pass
