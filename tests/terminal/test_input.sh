# Input as terminals send it: Esc and the next key in one write (keys typed
# ahead, a slow link) are two keys, a key's sequence split by a pause is
# still that key, and a long paste is taken at once.
source "$(dirname "$0")/lib.sh" "$@"

# Esc and Y in one write at the speed entry: the quit question, answered.
start_kemi C
wait_for_text "Enter new speeds, separated by spaces."
send_bytes 1b 59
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

send_keys C-c
assert_status 130
assert_sane_terminal
pass
