# The colours a terminal with 256 colours gets: the PC's own (the VGA
# values, as indices of the palette's fixed part), never the terminal's 16
# theme colours; with --theme-colours the terminal's 16; with --contrast
# every text at least 4.5:1 against its background, by the VGA values.
source "$(dirname "$0")/lib.sh" "$@"

VGA_RGB=(000000 0000AA 00AA00 00AAAA AA0000 AA00AA AA5500 AAAAAA
         555555 5555FF 55FF55 55FFFF FF5555 FF55FF FFFF55 FFFFFF)

# Every colour sequence sent, one a line: "38;5;63", "48;5;37", "94", "39" ...
sent_sequences() {
    sent_colours | grep -o $'\e\\[[0-9;]*m' | tr -d $'\e[m' | grep -oE '[34]8;5;[0-9]+|[0-9]+' | sort -u
}

# The pairs "FORE BACK" (PC colours) of every cell with text on it, from the
# screen as sent in 256 colours.
text_pairs() {
    sent_colours -N | LC_ALL=C awk -v indices="${VGA_INDICES[*]}" '
        BEGIN { n = split(indices, list, " "); for (i = 1; i <= n; ++i) pc[list[i]] = i - 1 }
        {
            count = split($0, pieces, "\033")
            for (i = 1; i <= count; ++i) {
                text = pieces[i]
                if (i > 1) {
                    params = substr(text, 2, index(text, "m") - 2)
                    text = substr(text, index(text, "m") + 1)
                    m = split(params, p, ";")
                    for (j = 1; j <= m; ++j) {
                        if ((p[j] == 38 || p[j] == 48) && p[j + 1] == 5) {
                            if (p[j] == 38) fore = pc[p[j + 2]]; else back = pc[p[j + 2]]
                            j += 2
                        } else if (p[j] == 0 || p[j] == 39 || p[j] == 49) {
                            if (p[j] != 49) fore = ""
                            if (p[j] != 39) back = ""
                        }
                    }
                }
                if (text ~ /[^ ]/ && fore != "" && back != "") print fore, back
            }
        }' | sort -u
}

# The contrast ratio of two PC colours by their VGA values, times 100.
contrast100() {
    local a=${VGA_RGB[$1]} b=${VGA_RGB[$2]}
    LC_ALL=C awk -v r1=$((16#${a:0:2})) -v g1=$((16#${a:2:2})) -v b1=$((16#${a:4:2})) \
        -v r2=$((16#${b:0:2})) -v g2=$((16#${b:2:2})) -v b2=$((16#${b:4:2})) '
        function channel(v) { c = v / 255; return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function luminance(r, g, b) { return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b) }
        BEGIN { la = luminance(r1, g1, b1); lb = luminance(r2, g2, b2); if (la < lb) { t = la; la = lb; lb = t }
                printf "%d\n", (la + 0.05) / (lb + 0.05) * 100 }'
}

# The pairs of text on the screen below 4.5:1, one a line ("9 on 3: 177": 1.77:1).
faint_pairs() {
    local fore back ratio
    while read -r fore back; do
        ratio=$(contrast100 "$fore" "$back")
        [ "$ratio" -lt 450 ] && echo "$fore on $back: $ratio"
    done < <(text_pairs)
    return 0
}

# The screens of a turn: the title, the speed entry, the main screen, the
# weapons page; each checked by the function given.
through_a_turn() {
    local check=$1
    shift
    start_kemi C "$@"
    wait_for_text "░░░░░░░░░░" 10
    "$check" "the title"
    wait_for_text "Enter new speeds, separated by spaces."
    "$check" "the speed entry"
    type_text "5 16"
    send_keys Enter
    wait_for_text "IMPULSE  1"
    "$check" "the main screen"
    send_keys w
    wait_for_text "Enter the range, and the weapons being fired."
    "$check" "the weapons page"
    send_keys C-c
    assert_status 130
}

# Only the VGA values' indices are sent (the terminal's defaults beside the
# 80 x 25 screen), never one of the 16 colours a theme sets.
only_vga() {
    local sequence
    while read -r sequence; do
        case "$sequence" in
        [34]8\;5\;*) [[ " ${VGA_INDICES[*]} " == *" ${sequence##*;} "* ]] ||
            fail "$1: colour index ${sequence##*;} is no PC colour" ;;
        0 | 39 | 49) ;;
        *) fail "$1: the sequence $sequence, not a colour of the 256" ;;
        esac
    done < <(sent_sequences)
}
through_a_turn only_vga

# The main screen's legend, light blue on cyan (PC 9 on 3), in each choice.
start_turn 5 C
[ "$(cell_colours 2 4 sent)" = "38;5;63 48;5;37" ] || fail "the legend is sent as $(cell_colours 2 4 sent), not 63 on 37"
[ "$(cell_colours 2 4)" = "94 46" ] || fail "the legend is not light blue on cyan"
faint=$(faint_pairs)
[[ "$faint" == *"9 on 3: 177"* ]] || fail "the legend is not below 4.5:1 (1.78:1) without --contrast: $faint"
send_keys C-c
assert_status 130

start_turn 5 C --theme-colours
[ "$(cell_colours 2 4 sent)" = "94 46" ] ||
    fail "--theme-colours: the legend is sent as $(cell_colours 2 4 sent), not the terminal's 94 on 46"
! sent_sequences | grep -q '^[34]8;5;' || fail "--theme-colours: a colour of the 256 is sent"
send_keys C-c
assert_status 130

no_faint_text() {
    local faint
    faint=$(faint_pairs)
    [ -z "$faint" ] || fail "--contrast: $1 has text below 4.5:1: $faint"
    only_vga "$1"
}
through_a_turn no_faint_text --contrast

# The farewell in the same colours as the screen: white on blue, as the
# VGA values' indices.
start_kemi C
wait_for_text "Enter new speeds, separated by spaces." 10
send_escape
send_keys y
wait_exit
assert_status 0
sent_colours | grep -qF $'\e[38;5;231m\e[48;5;19mLive long and prosper.' ||
    fail "the farewell is not sent in white on blue of the 256: $(sent_colours | head -3 | cat -v)"
pass
