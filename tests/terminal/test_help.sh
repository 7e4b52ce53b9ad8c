# Help on a real terminal: H pages through the help file, Esc leaves it, one
# more key brings back the chart on the same impulse; after help, Esc at the
# speed entry asks the quit question as before. A help file that cannot be read,
# or is huge, gets the file-problem page. A broken help file stops the
# program with its message and status 255, the terminal given back.
source "$(dirname "$0")/lib.sh" "$@"

start_turn "3 16" C --seed 1
send_keys Space
wait_for_chart 2 "3 16" 16 1
chart=$(stable_image)

send_keys h
wait_for_text "KEMI  -  an aid for starship combat at the table"
wait_for_text "Press the spacebar to continue..."
row=$(screen_text | grep -n "KEMI  -  an aid" | cut -d: -f1)
assert_colours "$row" 3 "30 47" "the heading of the first help page"
row=$(screen_text | grep -n "KEMI keeps the bookkeeping" | cut -d: -f1)
assert_colours "$row" 3 "96 40" "the text of the first help page"
send_keys Space
wait_for_text "The main screen"
wait_gone "KEMI  -  an aid for starship combat at the table"
send_keys Enter
wait_for_text "Moving through a turn"
send_escape
# The viewer has ended; its last page stays until one more key.
on_screen "Moving through a turn" || fail "Esc did not leave the help's page on the screen"
send_keys k
wait_for_image "$chart"

# F1 starts again at the first page.
send_keys F1
wait_for_text "KEMI  -  an aid for starship combat at the table"
send_escape
send_keys k
wait_for_image "$chart"

# Help has been used: Esc at the speed entry of a new turn still asks.
send_escape
wait_for_text "Enter new speeds, separated by spaces."
send_escape
wait_for_text "Do you really want to quit?"
send_keys y
assert_status 0
assert_sane_terminal
wait_for_text "Live long and prosper."

# Help files that cannot be used: one that gives a read error, one far larger
# than any help file (10 GB, sparse). Each gets the file-problem page at
# once, and the chart comes back as after a missing file.
start_turn "5" C
chart=$(stable_image)
for kind in unreadable huge; do
    rm -f "$WORK_DIR/KEMIHELP.PDC"
    case $kind in
    unreadable) ln -s /proc/self/mem "$WORK_DIR/KEMIHELP.PDC" ;;
    huge) truncate -s 10G "$WORK_DIR/KEMIHELP.PDC" ;;
    esac
    send_keys h
    wait_for_text "The file KEMIHELP.PDC can not be found or is unusable." 5
    send_keys Space
    send_keys k
    wait_for_image "$chart" 5
done
rm -f "$WORK_DIR/KEMIHELP.PDC"
send_keys C-c
assert_status 130
assert_sane_terminal

# A help file with a bad answer count: the message, the pause (only the
# spacebar goes on), status 255, and the message again on standard error.
printf '/H Help\r\nA line of text.\r\n/A x\r\n/Q\r\n' >"$WORK_DIR/KEMIHELP.PDC"
start_kemi_logged C
wait_for_text "Enter new speeds, separated by spaces."
send_keys Enter
wait_for_text "IMPULSE  1"
send_keys h
wait_for_text "Invalid numeric parameter for command:"
wait_for_text "Press the spacebar to continue..."
on_screen "/A x" || fail "the bad command line is not shown"
send_keys k Enter
sleep 0.3
[ -s "$T_DIR/status" ] && fail "a key other than the spacebar ended the pause"
send_keys Space
assert_status 255
assert_sane_terminal
[ "$(cat "$STDERR_FILE")" = "Invalid numeric parameter for command: /A x" ] ||
    fail "standard error does not give the message: $(cat "$STDERR_FILE")"
pass
