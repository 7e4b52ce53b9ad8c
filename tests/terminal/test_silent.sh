# No sound device: kemi starts, runs a whole turn with all its sounds (the
# fanfare, a chirp, the movement noise, the warble), and the sound layer
# writes nothing, neither on the screen nor on standard error.
source "$(dirname "$0")/lib.sh" "$@"

# An empty sound configuration: no device can be opened, whatever the machine has.
: >"$T_DIR/no-sound.conf"
start_program env ALSA_CONFIG_PATH="$T_DIR/no-sound.conf" \
    bash -c 'exec "$@" 2>"$0"' "$T_DIR/stderr" "$KEMI" C --seed 1

wait_for_text "Enter new speeds, separated by spaces." 15
on_screen "ALSA" && fail "the sound layer wrote on the screen"
type_text "8 32"
send_keys Enter
wait_for_text "IMPULSE  1"
type_text "Q"  # no command: the error chirp
for i in $(seq 31); do send_keys Space; done
wait_for_text "IMPULSE 32"
send_keys Space  # past the last impulse: the title, then a new turn
wait_for_text "Enter new speeds, separated by spaces." 15

send_keys C-c
assert_status 130
assert_sane_terminal
[ -s "$T_DIR/stderr" ] && fail "written on standard error: $(cat "$T_DIR/stderr")"
pass
