# The monitor question on a real terminal: its screen, glyphs and colours,
# the keys that do not answer it, and the ways out of it: Ctrl-C, Y (the
# colour screens follow) and N (the monochrome ones, up to the farewell).
source "$(dirname "$0")/lib.sh" "$@"

start_kemi
wait_for_text "Can your monitor display color?  (Y/N)"

# The box of single lines around the whole 80 x 25 screen.
[ "$(char_at 1 1)" = "┌" ] || fail "no top-left corner"
[ "$(row_text 1)" = "┌$(printf '─%.0s' $(seq 78))┐" ] || fail "row 1 is not the top of the box"
[ "$(row_text 25)" = "└$(printf '─%.0s' $(seq 78))┘" ] || fail "row 25 is not the bottom of the box"
[ "$(char_at 12 1)" = "│" ] || fail "no left side on row 12"
[ "$(char_at 12 80)" = "│" ] || fail "no right side on row 12"
row_text 12 | grep -q '^│                  Can your monitor display color?  (Y/N)  █ ' ||
    fail "the question does not fill columns 20 to 60"

# Monochrome while asking: light grey on black from the first cell on, and
# no colour change before the question on row 12.
screen_colours | head -1 | grep -q $'^\e\\[37m\e\\[40m┌' || fail "the box is not light grey on black"
screen_colours | sed -n 12p | grep -qF "│                  Can your monitor" ||
    fail "the question is not in the colours of the box"

# The block at column 60 steps through brown, red, green, blue, magenta:
# watch it for a while and expect most of them.
seen=""
for i in $(seq 30); do
    colour=$(screen_colours | sed -n 12p | grep -o $'\e\\[3[0-7]m█' | head -1)
    case "$seen" in *"$colour"*) ;; *) seen="$seen$colour" ;; esac
    sleep 0.05
done
for colour in 33 31 32 34 35; do
    case "$seen" in *$'\e'"[${colour}m"*) ;; *) fail "the block never showed colour $colour" ;; esac
done

# Extended keys answer nothing (Right's scan code would read as "M", which
# is No): the question stays until Y.
send_keys Right Left Up Down Home End PPage NPage IC DC BTab F1 F2 F5 F8 F9 F10
sleep 0.5
on_screen "Can your monitor display color?  (Y/N)" || fail "an extended key answered the question"

# Ctrl-C ends the program at once, with the terminal as it was.
send_keys C-c
assert_status 130
assert_sane_terminal

# Y: the screens after it are in colour: the title light cyan on brown over
# red, the speed entry on blue in a light green frame, the chart yellow.
start_kemi
wait_for_text "Can your monitor display color?"
send_keys y
wait_for_row 23 "░░░░░░░░"
assert_colours 2 7 "96 43" "the title's frame"
assert_colours 12 3 "* 41" "beside the title"
wait_for_text "Enter new speeds, separated by spaces."
assert_colours 11 9 "96 44" "the speed prompt"
assert_colours 1 2 "92 44" "the frame of the speed entry"
type_text "5"
send_keys Enter
wait_for_text "IMPULSE  1"
assert_colours 9 2 "93 44" "the chart"
send_keys C-c
assert_status 130
assert_sane_terminal

# N: light grey on black (and black on light grey) from the title to the
# farewell.
start_kemi
wait_for_text "Can your monitor display color?"
send_keys n
wait_for_row 23 "░░░░░░░░"
assert_monochrome "the title"
assert_colours 2 7 "37 40" "the title's frame"
wait_for_text "Enter new speeds, separated by spaces."
type_text "5"
assert_monochrome "the speed entry"
send_keys Enter
wait_for_text "IMPULSE  1"
assert_monochrome "the chart"
send_escape
wait_for_text "Enter new speeds, separated by spaces."
send_escape
wait_for_text "Do you really want to quit?  (Y/N)"
assert_monochrome "the quit question"
send_keys y
assert_status 0
assert_sane_terminal
wait_for_text "Live long and prosper."

# The monochrome farewell, once the screen is gone, is light grey on black
# too, not the terminal's own colours (dark on white under a light theme):
# as the VGA values in 256 colours, as the terminal's 7 on 0 in 8; plain
# where the terminal has no colours.
# TERM|the farewell's colours|as sent
cases=(
    "tmux-256color|37 40|38;5;248 48;5;16"
    "screen|37 40|37 40"
    "vt100|39 49|39 49"
)
for c in "${cases[@]}"; do
    IFS='|' read -r term colours sent <<<"$c"
    start_program env TERM="$term" "$KEMI"
    wait_for_text "Can your monitor display color?"
    send_keys n
    wait_for_text "Enter new speeds, separated by spaces." 10
    send_escape
    wait_for_text "Do you really want to quit?  (Y/N)"
    send_keys y
    assert_status 0
    wait_for_text "Live long and prosper."
    row=$(screen_text | grep -nx "Live long and prosper." | head -1 | cut -d: -f1)
    [ -n "$row" ] || fail "TERM=$term: no farewell line"
    for col in 1 22; do
        assert_colours "$row" "$col" "$colours" "TERM=$term: the farewell"
        [ "$(cell_colours "$row" "$col" sent)" = "$sent" ] ||
            fail "TERM=$term: the farewell is sent as $(cell_colours "$row" "$col" sent), not $sent"
    done
    assert_sane_terminal
done

pass
