# Kills at any moment lose no turn: the file kept is always whole.
source "$(dirname "$0")/lib.sh" "$@"

KEPT=$STATE_DIR/kemi/turn.json

# A hundred kills at random moments of a burst of commands: each restart
# finds a whole turn (the last one kept, or the one before) and goes on
# with it; there is never a broken file nor a temporary left behind.
WHOLE='^\{"version":2,"speeds":\[4,9,27\],"impulse":([1-9]|[12][0-9]|3[0-2]),"colour":"colour"\}$'
start_turn "4 9 27" C
for i in $(seq 100); do
    send_keys X X L X Home X X L X X
    sleep "0.0$((RANDOM % 10))"
    send_signal KILL
    wait_exit 5
    grep -Eq "$WHOLE" "$KEPT" || fail "kill $i left a broken turn: $(cat "$KEPT")"
    impulse=$(grep -Eo '"impulse":[0-9]+' "$KEPT" | cut -d: -f2)
    [ "$(find "$STATE_DIR/kemi" -name '.turn.json.*' | wc -l)" -le 1 ] || fail "temporaries pile up"
    start_again C --resume
    wait_for_text "$(printf 'IMPULSE %2d' "$impulse")" 5
done
send_signal TERM
wait_exit
pass
