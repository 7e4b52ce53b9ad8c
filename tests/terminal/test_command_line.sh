# The command line and the check for a terminal: usage errors and a missing
# or unusable terminal end with status 2 and one clear line on standard
# error, before anything is drawn.
source "$(dirname "$0")/lib.sh" "$@"

run_plain
[ "$CODE" = 2 ] || fail "kemi </dev/null: status $CODE, expected 2"
[ "$(wc -l <"$T_DIR/err")" = 1 ] || fail "kemi </dev/null: not one line on stderr: $ERR"
case "$ERR" in "kemi: needs a terminal: "*) ;; *) fail "kemi </dev/null: unclear message: $ERR" ;; esac
[ -z "$OUT" ] || fail "kemi </dev/null wrote to stdout: $OUT"

for args in "--bogus" "--seed" "--seed -1" "--seed 12x" "--seed 18446744073709551616" "C --" "--seed="; do
    # shellcheck disable=SC2086
    run_plain $args
    [ "$CODE" = 2 ] || fail "kemi $args: status $CODE, expected 2"
    [ "$(wc -l <"$T_DIR/err")" = 1 ] || fail "kemi $args: not one line on stderr: $ERR"
    case "$ERR" in *"usage: kemi "*) ;; *) fail "kemi $args: no usage line: $ERR" ;; esac
done

run_plain --help
[ "$CODE" = 0 ] || fail "--help: status $CODE"
for text in "usage: kemi" "--seed N" "--quiet" "--utf8" "--charts" "KEMIHELP.PDC"; do
    case "$OUT" in *"$text"*) ;; *) fail "--help does not mention $text" ;; esac
done

run_plain --version
[ "$CODE" = 0 ] || fail "--version: status $CODE"
case "$OUT" in "kemi "[0-9]*) ;; *) fail "--version printed: $OUT" ;; esac

run_plain --seed 18446744073709551615 --version
[ "$CODE" = 0 ] || fail "the largest seed is refused"

# On a terminal that curses cannot drive, or with the keys not on a
# terminal: the message, status 2, and the terminal never taken over.
for case_ in "TERM=dumb" "TERM=no-such-terminal" "TERM=" "stdin"; do
    if [ "$case_" = stdin ]; then
        start_program bash -c '"$0" </dev/null' "$KEMI"
    else
        start_program env "$case_" "$KEMI"
    fi
    assert_status 2
    row_text 1 | grep -q "^kemi: needs a terminal: " || fail "$case_: no message on the terminal"
    [ "$(screen_text | grep -c .)" = 1 ] || fail "$case_: more than one line on the terminal"
    assert_sane_terminal
done

pass
