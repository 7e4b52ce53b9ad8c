# Input as terminals send it: Esc and the next key in one write (keys typed
# ahead, a slow link) are two keys, and a key's sequence split by a pause is
# still that key.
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

send_keys C-c
assert_status 130
assert_sane_terminal
pass
