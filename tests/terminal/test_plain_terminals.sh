# Terminals as people have them: the farewell on a cleared screen where the
# terminal has no alternate screen to leave (the Linux console, a VT100),
# and the hidden cursor kept at the top left, where a resize scrolls no line
# of the shell away.
source "$(dirname "$0")/lib.sh" "$@"

for term in linux vt100; do
    start_program env TERM="$term" "$KEMI" C
    wait_for_text "Enter new speeds, separated by spaces." 10
    send_escape
    send_keys y
    assert_status 0
    [ "$(pane_flag alternate_on)" = 0 ] || fail "TERM=$term: an alternate screen is on"
    [ "$(row_text 1)" = "Live long and prosper." ] || fail "TERM=$term: the farewell is not on row 1"
    others=$(screen_text | sed 1d | tr -d ' \n')
    [ -z "$others" ] || fail "TERM=$term: the screen is not cleared for the farewell: $others"
    [ "$(pane_flag cursor_y)" = 2 ] && [ "$(pane_flag cursor_x)" = 0 ] ||
        fail "TERM=$term: the cursor is not at the start of row 3"
    assert_sane_terminal
done

# The hidden cursor on the title, the chart after steps, a window too small
# and large again.
start_kemi C
wait_for_text "░░░░░░░░░░" 10
cursor_home() { [ "$(pane_flag cursor_x),$(pane_flag cursor_y)" = "0,0" ]; }
cursor_home || fail "the cursor is not at the top left on the title: $(pane_flag cursor_x),$(pane_flag cursor_y)"
enter_speeds "5 16 32"
for key in Space Space End Left; do
    send_keys "$key"
    sleep 0.2
    cursor_home || fail "the cursor is not at the top left on the chart after $key"
done
resize 60 20
assert_size_request 60 20
cursor_home || fail "the cursor is not at the top left while the window is too small"
resize 80 25
wait_for_text "IMPULSE 31"
cursor_home || fail "the cursor is not at the top left once the window is large again"
send_keys C-c
assert_status 130
pass
