# The monitor question on a real terminal: its screen, glyphs and colours,
# and the two ways out of it (Ctrl-C, and an answer).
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

# Ctrl-C ends the program at once, with the terminal as it was.
send_keys C-c
assert_status 130
assert_sane_terminal

# An answer settles the scheme and the program goes on (or ends with 0).
start_kemi
wait_for_text "Can your monitor display color?"
send_keys y
wait_gone "Can your monitor display color?"
if [ -s "$T_DIR/status" ]; then
    assert_status 0
else
    send_keys C-c
    assert_status 130
fi
assert_sane_terminal

pass
