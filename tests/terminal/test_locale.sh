# kemi follows the locale: under the C locale, the boxes in the terminal's
# line-drawing set and ASCII look-alikes for the other characters, on the
# screen and on standard error, and in the answers without the screen (their
# rules of dashes; JSON stays UTF-8); --utf8 draws in UTF-8 all the same.
source "$(dirname "$0")/lib.sh" "$@"

QUESTION="Can your monitor display color?  (Y/N)"
ascii_only() { ! screen_text | LC_ALL=C grep -q $'[\x80-\xff]'; }

# A help file whose bad command line holds an e acute (CP437 130).
printf '/H Help\r\n/A \x82\r\n' >"$WORK_DIR/KEMIHELP.PDC"
start_program env LC_ALL=C bash -c 'exec "$@" 2>"$0"' "$STDERR_FILE" "$KEMI"
wait_for_text "$QUESTION"
[ "$(row_text 1)" = "l$(printf 'q%.0s' $(seq 78))k" ] || fail "row 1 is not the top of the box in line drawing"
row_text 12 | grep -q "^x .*(Y/N)  # .*x$" || fail "row 12: no sides in line drawing, or no # for the block"
screen_colours | head -1 | grep -q $'\x0elqqq' || fail "the box is not in the terminal's line-drawing set"
ascii_only || fail "characters beyond ASCII on the screen"
send_keys y
wait_for_text "Enter new speeds, separated by spaces."
ascii_only || fail "characters beyond ASCII on the title or the speed entry"
type_text "5"
send_keys Enter
wait_for_text "IMPULSE  1"
send_keys h
wait_for_text "Invalid numeric parameter for command:"
on_screen "/A e" || fail "the bad command line is not shown with its look-alike"
send_keys Space
assert_status 255
assert_sane_terminal
[ "$(cat "$STDERR_FILE")" = "Invalid numeric parameter for command: /A e" ] ||
    fail "standard error is not in ASCII: $(cat -v "$STDERR_FILE")"

start_program env LC_ALL=C "$KEMI" --utf8
wait_for_text "$QUESTION"
[ "$(row_text 1)" = "┌$(printf '─%.0s' $(seq 78))┐" ] || fail "--utf8: row 1 is not the top of the box in UTF-8"
send_keys C-c
assert_status 130
assert_sane_terminal
# The answers: locale|arguments|a line the answer must hold.
rule_ascii='--------  ----  --------'
rule_utf8='────────  ────  ────────'
cases=(
    "C|--fire 10 2P1 P2 4 DI --seed 1|$rule_ascii"
    "POSIX|--fire 10 2P1 P2 4 DI --seed 1|$rule_ascii"
    "C.UTF-8|--fire 10 2P1 P2 4 DI --seed 1|$rule_utf8"
    "C|--fire 10 2P1 P2 4 DI --seed 1 --utf8|$rule_utf8"
    "C|--odds 10 2P1 P2 4 DI|--------  ----------  ---------  -----------"
    "C.UTF-8|--odds 10 2P1 P2 4 DI|────────  ──────────  ─────────  ───────────"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r locale arguments line <<<"$entry"
    # shellcheck disable=SC2086
    out=$(env LC_ALL="$locale" "$KEMI" $arguments </dev/null) || fail "LC_ALL=$locale kemi $arguments failed"
    grep -qxF -- "$line" <<<"$out" || fail "LC_ALL=$locale kemi $arguments: no line \"$line\" in:
$out"
    case "$locale|$arguments" in
    C*--utf8*|*UTF-8*) ;;
    *) ! LC_ALL=C grep -q $'[\x80-\xff]' <<<"$out" || fail "LC_ALL=$locale kemi $arguments: characters beyond ASCII" ;;
    esac
done
# JSON is UTF-8 whatever the locale: the same answer under both.
[ "$(LC_ALL=C "$KEMI" --fire 10 2P1 P2 4 DI --seed 1 --json)" = "$(LC_ALL=C.UTF-8 "$KEMI" --fire 10 2P1 P2 4 DI --seed 1 --json)" ] ||
    fail "the JSON answer changes with the locale"

pass
