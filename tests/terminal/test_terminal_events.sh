# What can happen to the terminal while the program runs: a window too
# small and large again, Ctrl-Z and fg, every signal that ends it, a crash.
# The program keeps its state through the first two and gives the terminal
# back after the others.
source "$(dirname "$0")/lib.sh" "$@"

QUESTION="Can your monitor display color?"

# Too small: one centred line; large enough again: the whole screen.
start_kemi
wait_for_text "$QUESTION"
resize 60 20
wait_for_text "kemi needs a window of at least 80 x 25 (now 60 x 20)"
row_text 11 | grep -q '^   kemi needs' || fail "the request is not centred"
[ "$(pane_flag cursor_flag)" = 0 ] || fail "the cursor shows while the window is too small"
resize 80 25
wait_for_text "$QUESTION"
[ "$(char_at 25 1)" = "└" ] || fail "the screen is not whole again"
# Larger than 80 x 25: the screen at the top left, the rest blank.
resize 100 30
wait_until 5 test "$(char_at 1 80)" = "┐" || fail "the screen is not at the top left"
[ -z "$(row_text 26)" ] || fail "row 26 is not blank"
send_keys y
wait_gone "$QUESTION"
send_keys C-c
assert_status 130
assert_sane_terminal

# Every signal that ends a process ends the program with 128 + its number
# and the terminal as it was: in turn at the monitor question and while the
# title is held with its fanfare.
i=0
for sig in HUP INT QUIT USR1 USR2 PIPE ALRM TERM XCPU XFSZ VTALRM PROF IO PWR RTMIN RTMAX; do
    if [ $((i++ % 2)) = 0 ]; then
        start_kemi
        wait_for_text "$QUESTION"
    else
        start_kemi C
        wait_for_text "░░░░░░░░"
    fi
    send_signal "$sig"
    assert_status $((128 + $(kill -l "$sig")))
    assert_sane_terminal
done

# And with the colour screens up: on the speed entry, its answer line
# blinking, and on the chart.
for case_ in TERM:143 HUP:129; do
    start_kemi C
    wait_for_text "Enter new speeds, separated by spaces."
    if [ "${case_%:*}" = HUP ]; then
        type_text "5"
        send_keys Enter
        wait_for_text "IMPULSE  1"
    fi
    send_signal "${case_%:*}"
    assert_status "${case_#*:}"
    assert_sane_terminal
done

# A crash gives the terminal back as far as it can and dies of its signal.
start_kemi
wait_for_text "$QUESTION"
send_signal SEGV
assert_status 139
assert_sane_terminal

# Ctrl-Z gives the terminal to the shell; fg brings the screen back whole.
start_shell
type_text "$(printf '%q' "$KEMI")"
send_keys Enter
wait_for_text "$QUESTION"
send_keys C-z
wait_for_text "Stopped"
[ "$(pane_flag alternate_on)" = 0 ] || fail "suspended with the alternate screen on"
[ "$(pane_flag mouse_any_flag)" = 0 ] || fail "suspended with mouse reporting on"
type_text "stty -a | tr ' ' '\n' | grep -xE -- '-?(echo|icanon)' | tr '\n' ' '; echo"
send_keys Enter
wait_until 5 on_screen "icanon echo" || fail "echo and icanon are not on while suspended"
type_text "fg"
send_keys Enter
wait_for_text "$QUESTION"
[ "$(char_at 1 1)" = "┌" ] || fail "the screen is not whole after fg"
send_keys C-c
wait_for_text '$ '
type_text 'echo "status=$?"'
send_keys Enter
wait_for_text "status=130"

pass
