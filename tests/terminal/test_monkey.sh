# Random keys on a real terminal: a few thousand keys and mouse events into
# kemi C --seed 1, then Esc and Y until the farewell; the keys from a seed
# of the run's own, printed at the start (KEMI_MONKEY_SEED=N repeats it). The
# program may end on its own on the way (Esc at a speed entry, confirmed):
# it must be with the farewell, and it is then started again. Never a fatal
# stop, never a fatal message on the screen, the terminal sane at the end.
source "$(dirname "$0")/lib.sh" "$@"

KEY_COUNT=${KEMI_MONKEY_KEYS:-3000}
SEED=${KEMI_MONKEY_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
echo "monkey seed $SEED (KEMI_MONKEY_SEED=$SEED repeats it)"
RANDOM=$SEED

# The command keys, the digits and letters, the editing keys, the function
# keys without a command, keys that are dropped, the mouse (wheel up, wheel
# down, left and right button, as send_mouse sends them), and a window too
# small for a moment.
KEYS=(
    h F1 Space n Enter Down 2 F10 NPage x Right 6 F8 l BSpace Left 4 F9 Up 8 PPage
    Home 7 End 1 a + IC 0 F6 r - DC . F5 w F2 d F3 i F4 Escape
    H N X L A R W D I Y y
    3 5 9 b c e f g j k m o p q s t u v z B C E P Q Z
    "'" '"' ',' / '=' '[' ']' '*' '#' '$' '?'
    Tab BTab F7 F11 F12 KP5 C-a C-l M-a S-F1 C-Up M-Up S-Left C-Home
    $'\e[M`!!' $'\e[Ma!!' $'\e[M !!\e[M#!!' $'\e[M"!!\e[M#!!'
    resize
)

# Keys are sent in small batches; each batch ends at an Escape, with a pause
# after it (Esc alone, as a person types it), or at BATCH keys.
BATCH=12
batch=()
flush() {
    [ ${#batch[@]} -gt 0 ] && send_keys "${batch[@]}"
    batch=()
    sleep 0.03
}

check_running() {
    on_screen "Fatal Error" && fail "after $sent keys: a fatal error of the screen toolkit is on the screen"
    on_screen "PROGRAM ERROR" && fail "after $sent keys: a program error is on the screen"
    if [ -s "$T_DIR/status" ]; then
        STATUS=$(cat "$T_DIR/status")
        [ "$STATUS" = 0 ] || fail "after $sent keys: the program ended with status $STATUS"
        on_screen "Live long and prosper." || fail "after $sent keys: the program ended without the farewell"
        assert_sane_terminal
        starts=$((starts + 1))
        start
    fi
}

start() {
    start_kemi C --seed 1
    wait_for_text "Enter new speeds, separated by spaces."
}

starts=1
start
sent=0
while [ "$sent" -lt "$KEY_COUNT" ]; do
    key=${KEYS[RANDOM % ${#KEYS[@]}]}
    sent=$((sent + 1))
    case "$key" in
    Escape)
        batch+=(Escape)
        flush
        ;;
    resize)
        # Too small for a moment, then large enough again.
        flush
        resize $((40 + RANDOM % 40)) $((10 + RANDOM % 15))
        sleep 0.03
        resize 80 25
        ;;
    *)
        batch+=("$key")
        [ ${#batch[@]} -ge "$BATCH" ] && flush
        ;;
    esac
    [ $((sent % 60)) = 0 ] && check_running
done
flush
check_running

# Out for sure: Esc leaves every page, question and turn; Y confirms the
# quit; the farewell ends it.
for i in $(seq 100); do
    [ -s "$T_DIR/status" ] && break
    if on_screen "Do you really want to quit?"; then
        send_keys y
        sleep 0.1
    else
        send_escape
    fi
done
assert_status 0
assert_sane_terminal
wait_for_text "Live long and prosper."
echo "keys: $sent, starts: $starts"
pass
