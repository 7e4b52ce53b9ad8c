# The answers without the screen as a shell sees them: the exit status and
# what reaches standard output and standard error for good, refused and
# unusable lines; the words echoed as the locale shows them; the same rolls
# for the same --seed; the answer before the chart of --plot; a failed write
# to standard output (a full disk) said on standard error with status 1,
# never a silent end; and a reader that closes the pipe early (head) no
# error at all.
source "$(dirname "$0")/lib.sh" "$@"

# arguments|status|standard error ("" for none; "usage" for a usage line)
#   |standard output: "answer" (some), "" (none)
cases=(
    "--fire 10 2P1 P2 4 DI --seed 1|0||answer"
    "--seed 1 --fire 10 2P1 P2 4 DI --json|0||answer"
    "--schedule 5 10 31 24 --impulse 7|0||answer"
    "--dice 12|0||answer"
    "--internals 5 --json|0||answer"
    "--odds 10 2P1 P2 4 DI|0||answer"
    "--charts P4|0||answer"
    "--fire 10 2P1 H|1|kemi: Unrecognized weapon in firing list: \"H\"|answer"
    "--fire 10P1 P2|1|kemi: Invalid range value:  10P1|"
    "--odds 150 P1|1|kemi: This program has a maximum range of 100 hexes|"
    "--odds 150 P1 --json|1|kemi: This program has a maximum range of 100 hexes|answer"
    "--fire 10 65536P1 P2|1|kemi: Count too large in firing list: \"65536P1\"|answer"
    "--schedule 5 40|1|kemi: Given speed (40) exceeds 32 -- ignored.|answer"
    "--odds 0 1001P1|1|kemi: The odds are worked out for at most 1000 shots in all; this order has 1001.|"
    "--dice 60|1|kemi: At most 50 dice are rolled at once: 50 of the 60 asked for.|answer"
    "--internals 99999999999999999999999|1|kemi: At most 9999 points of internal damage are rolled at once: 9999 of the 99999999999999999999999 asked for.|answer"
    "--schedule 99999999999999999999|1|kemi: Given speed (99999999999999999999) exceeds 32 -- ignored.|answer"
    "--schedule 5 1234x|1|kemi: Invalid number in speed list ignored:  1234x|answer"
    "--odds 0-15 2P1 P2 4 DI|0||answer"
    "--odds 0-15 2P1 P2 4 DI --at-least 10, 20 --json|0||answer"
    "--odds 15-0 P1|1|kemi: A span of ranges goes from the nearer range to the further:  15-0|"
    "--odds 0-15 P1 XX --at-least 5|1|kemi: Unrecognized weapon in firing list: \"XX\"|answer"
    "--odds 9PH --json|1|kemi: Invalid range value:  9PH|answer"
    "--odds 0-15 P1 --at-least 10,x|2|usage|"
    "--odds 0-15 P1 --at-least|2|usage|"
    "--odds 0-15 P1 --at-least 0|2|usage|"
    "--odds 0-15 P1 --at-least 1,2,3,4,5|2|usage|"
    "--fire 10 P1 --at-least 10|2|usage|"
    "--odds 10 P1 --plot|2|usage|"
    "--fire 10 P1 --plot odds.svg|2|usage|"
    "--fire|2|usage|"
    "--odds --json|2|usage|"
    "--schedule|2|usage|"
    "--dice 0|2|usage|"
    "--internals x|2|usage|"
    "--json|2|usage|"
    "--charts --json|2|usage|"
    "--impulse 5|2|usage|"
    "--schedule 5 --impulse 0|2|usage|"
    "--schedule 5 --impulse 33|2|usage|"
    "--schedule 5 --impulse|2|usage|"
    "--fire 10 P1 --dice 3|2|usage|"
    "--fire 10 P1 --seed 1 P2|2|usage|"
    "--seed 1 --dice 3 --seed 2|2|usage|"
    "--odds 0-5 P1 --at-least 2 --at-least 3|2|usage|"
    "--fire 10 P1 --bogus|2|usage|"
)
for c in "${cases[@]}"; do
    IFS='|' read -r args status err out <<<"$c"
    # shellcheck disable=SC2086
    run_plain $args
    [ "$CODE" = "$status" ] || fail "kemi $args: status $CODE, expected $status; stderr: $ERR"
    case "$err" in
    "") [ -z "$ERR" ] || fail "kemi $args wrote to stderr: $ERR" ;;
    usage)
        [ "$(wc -l <"$T_DIR/err")" = 1 ] || fail "kemi $args: not one line on stderr: $ERR"
        case "$ERR" in "kemi: "*"; usage: kemi "*) ;; *) fail "kemi $args: no usage line: $ERR" ;; esac
        ;;
    *) [ "$ERR" = "$err" ] || fail "kemi $args: stderr is not \"$err\": $ERR" ;;
    esac
    if [ "$out" = answer ]; then
        [ -n "$OUT" ] || fail "kemi $args printed no answer"
    else
        [ -z "$OUT" ] || fail "kemi $args wrote to stdout: $OUT"
    fi
    case "$args" in
    *--json*) [ "$out" != answer ] || jq -e . "$T_DIR/out" >/dev/null || fail "kemi $args: not JSON: $OUT" ;;
    esac
done

# The chart of --plot: well-formed XML, read by a real XML parser, whose
# line of expected damage holds the JSON answer's figures at the places its
# root element names; the README's example is what kemi writes today.
root=$(cd "$(dirname "$0")/../.." && pwd)
order=(0-30 2P1 P2 4 DI)
"$KEMI" --odds "${order[@]}" --plot "$T_DIR/odds.svg" --json >"$T_DIR/odds.json" 2>"$T_DIR/err" ||
    fail "kemi --odds ${order[*]} --plot: status $?: $(cat "$T_DIR/err")"
python3 - "$T_DIR/odds.svg" "$T_DIR/odds.json" <<'PY' || fail "the chart does not hold the answer's figures"
import json, sys, xml.etree.ElementTree as ET
svg = ET.parse(sys.argv[1]).getroot()
answer = json.load(open(sys.argv[2]))
ns = {"s": "http://www.w3.org/2000/svg"}
assert svg.tag == "{http://www.w3.org/2000/svg}svg", svg.tag
x0, dx, y0, dy = (float(svg.get("data-" + k)) for k in ("x0", "dx", "y0", "dy"))
c0, cdy = float(svg.get("data-c0")), float(svg.get("data-cdy"))
line = svg.find(".//s:polyline[@id='expected']", ns)
points = [tuple(map(float, p.split(","))) for p in line.get("points").split()]
rows = answer["ranges"]
assert len(points) == len(rows) == 31, len(points)
for (x, y), row in zip(points, rows):
    assert abs(x - (x0 + dx * (row["range"] - answer["from"]))) < 0.06, (x, row["range"])
    assert abs(y - (y0 + dy * row["expected_damage"])) < 0.06, (y, row)
amounts = [int(p.get("data-damage")) for p in svg.findall(".//s:polyline[@class='at-least']", ns)]
assert amounts == answer["at_least_amounts"], amounts
for a, p in enumerate(svg.findall(".//s:polyline[@class='at-least']", ns)):
    ys = [float(q.split(",")[1]) for q in p.get("points").split()]
    assert all(abs(y - (c0 + cdy * row["at_least"][a]["chance"])) < 0.06 for y, row in zip(ys, rows))
rules = sorted(int(l.get("data-range")) for l in svg.findall(".//s:g[@id='brackets']/s:line", ns))
assert rules == [r["range"] for r in rows if r["bracket_change"]], rules
texts = " ".join(t.text or "" for t in svg.iter("{http://www.w3.org/2000/svg}text"))
for label in ("range (hexes)", "damage", "expected damage", "10th to 90th percentile", "at least 10"):
    assert label in texts, label
PY
[ "$(wc -c <"$T_DIR/odds.svg")" -lt 12000 ] || fail "the chart is not a few kilobytes: $(wc -c <"$T_DIR/odds.svg")"
cmp -s "$T_DIR/odds.svg" "$root/docs/odds-example.svg" ||
    fail "docs/odds-example.svg is not what kemi draws today: run scripts/odds-example"
# No chart for an order that is refused; one that cannot be written is said.
"$KEMI" --odds 15-0 P1 --plot "$T_DIR/none.svg" >/dev/null 2>&1
[ ! -e "$T_DIR/none.svg" ] || fail "a refused order wrote a chart"
"$KEMI" --odds 0-5 P1 --plot "$T_DIR/no/such/dir.svg" >/dev/null 2>"$T_DIR/err"
CODE=$?
[ "$CODE" = 1 ] || fail "an unwritable chart: status $CODE, expected 1"
grep -q "^kemi: cannot write the chart to " "$T_DIR/err" || fail "an unwritable chart: $(cat "$T_DIR/err")"

# A refused text is named by its first 80 characters and how many more (the
# blank at the end of the order is no part of it).
weapons=$(printf 'P1 %.0s' $(seq 1 43000))
"$KEMI" --fire "10 $weapons" --json >"$T_DIR/out" 2>"$T_DIR/err"
[ "$(wc -c <"$T_DIR/err")" -lt 300 ] || fail "a long order's echo on stderr: $(wc -c <"$T_DIR/err") bytes"
grep -q 'and 128882 more characters$' "$T_DIR/err" || fail "the echo does not say what was left out: $(cat "$T_DIR/err")"
[ "$(wc -c <"$T_DIR/out")" -lt 2000 ] || fail "a long order's echo in the JSON: $(wc -c <"$T_DIR/out") bytes"
[ "$(jq '.problems[0].left_out' "$T_DIR/out")" = 128882 ] || fail "left_out: $(cat "$T_DIR/out")"
# So is a usage error's echo of an argument (the usage line after it is
# as long as the options make it).
"$KEMI" "--${weapons// /}" >/dev/null 2>"$T_DIR/err"
usage_bytes=$("$KEMI" --help | head -1 | wc -c)
[ "$(wc -c <"$T_DIR/err")" -lt $((usage_bytes + 250)) ] || fail "an unknown option's echo: $(wc -c <"$T_DIR/err") bytes"
grep -q 'more characters); usage: kemi ' "$T_DIR/err" || fail "an unknown option's echo: $(cat "$T_DIR/err")"

# One word or many: the same line. The same seed: the same rolls.
for question in "--fire 10 2P1 P2 4 DI" "--dice 50" "--internals 40"; do
    # shellcheck disable=SC2086
    run_plain $question --seed 77
    first=$OUT
    option=${question%% *}
    run_plain "$option" "${question#* }" --seed 77
    [ "$OUT" = "$first" ] || fail "$question: the words apart and as one word give other answers"
    # shellcheck disable=SC2086
    run_plain --seed 77 $question
    [ "$OUT" = "$first" ] || fail "$question: the same seed gave other rolls"
done

# Blanks around an option's words never matter: a quoted list is the list.
run_plain --schedule 5 10 31 24
want=$OUT
for words in " 5 10 31 24" "5 10 31 24 " "  5  10	31 24"; do
    run_plain --schedule "$words" --seed " 3"
    [ "$CODE" = 0 ] && [ -z "$ERR" ] || fail "kemi --schedule \"$words\": status $CODE; stderr: $ERR"
    [ "$OUT" = "$want" ] || fail "kemi --schedule \"$words\" is not the chart of 5 10 31 24"
done

# The words echoed on standard error: as typed under a UTF-8 locale (with
# --utf8 under any), one '?' a character under another; a control
# character never reaches the terminal.
esc=$(printf '\033')
csi=$(printf '\302\233')
# locale|arguments (one word each, between commas)|standard error
cases=(
    "C.UTF-8|--fire,10 P1 Hé|kemi: Unrecognized weapon in firing list: \"Hé\""
    "C|--fire,10 P1 Hé|kemi: Unrecognized weapon in firing list: \"H?\""
    "C|--fire,10 P1 Hé,--utf8|kemi: Unrecognized weapon in firing list: \"Hé\""
    "C.UTF-8|--fire,10 P1 日|kemi: Unrecognized weapon in firing list: \"日\""
    "C.UTF-8|--fire,10 P1 ${esc}[2J|kemi: Unrecognized weapon in firing list: \"?[2\""
    "C.UTF-8|--fire,10 P1 ${csi}2J|kemi: Unrecognized weapon in firing list: \"?2\""
    "C.UTF-8|--charts,ü|kemi: no weapon chart has the code \"ü\"; the codes are *"
    "C|--charts,ü|kemi: no weapon chart has the code \"?\"; the codes are *"
    "C.UTF-8|--bogüs|kemi: unknown option --bogüs; usage: kemi *"
    "C|--bogüs|kemi: unknown option --bog?s; usage: kemi *"
    "C.UTF-8|--b${esc}]0;x|kemi: unknown option --b?]0;x; usage: kemi *"
)
for c in "${cases[@]}"; do
    IFS='|' read -r locale args err <<<"$c"
    IFS=',' read -r -a words <<<"$args"
    LC_ALL=$locale run_plain "${words[@]}"
    # shellcheck disable=SC2053
    [[ $ERR == $err ]] || fail "LC_ALL=$locale kemi $args: stderr is not \"$err\": $ERR"
    ! grep -q "$esc" "$T_DIR/err" || fail "LC_ALL=$locale kemi $args: an escape on stderr"
done

# --plot into a FIFO: the answer is out before kemi waits for the FIFO's
# reader, and the chart comes whole once it reads.
mkfifo "$T_DIR/plot.fifo"
"$KEMI" --odds 0-5 P1 --plot "$T_DIR/plot.fifo" >"$T_DIR/out" 2>"$T_DIR/err" &
kemi_pid=$!
for _ in $(seq 200); do grep -q "^Odds at ranges 0 to 5" "$T_DIR/out" && break; sleep 0.05; done
grep -q "^Odds at ranges 0 to 5" "$T_DIR/out" || { kill "$kemi_pid"; fail "--plot to a FIFO: no answer before the chart is read"; }
cat "$T_DIR/plot.fifo" >"$T_DIR/plot.svg"
wait "$kemi_pid"
CODE=$?
[ "$CODE" = 0 ] || fail "--plot to a FIFO: status $CODE: $(cat "$T_DIR/err")"
grep -q '</svg>' "$T_DIR/plot.svg" || fail "--plot to a FIFO: no whole chart"

# A failed write: a message and status 1, for every answer and for --help
# and --version. A reader that closes the pipe wanted no more: kemi ends
# quietly with the answer's status, whether the pipe was closed before kemi
# wrote (the reader gone first) or while a long answer was written.
for args in "--charts" "--help" "--version" "--fire 10 2P1 P2 4 DI" "--odds 10 2P1 P2 4 DI --json" \
    "--schedule 5 10" "--dice 3" "--internals 3" "--dice 60"; do
    # shellcheck disable=SC2086
    "$KEMI" $args >/dev/full 2>"$T_DIR/err"
    CODE=$?
    [ "$CODE" = 1 ] || fail "kemi $args >/dev/full: status $CODE, expected 1"
    grep -qx "kemi: cannot write to standard output: .*" "$T_DIR/err" ||
        fail "kemi $args >/dev/full: no message: $(cat "$T_DIR/err")"

    want=0
    [ "$args" != "--dice 60" ] || want=1
    # shellcheck disable=SC2086
    (sleep 0.3; exec "$KEMI" $args 2>"$T_DIR/err") | true
    CODE=${PIPESTATUS[0]}
    [ "$CODE" = "$want" ] || fail "kemi $args | (closed): status $CODE, expected $want"
    grep -q "cannot write" "$T_DIR/err" && fail "kemi $args | (closed): $(cat "$T_DIR/err")"
done
# Readers that take a few lines and go, as people use them; the odds' 300 kB
# are far more than a pipe holds, so that kemi is still writing when its
# reader has gone.
for args in "--charts|head -3" "--odds 6 1000TR --json|head -c1" "--help|head -1"; do
    IFS='|' read -r answer reader <<<"$args"
    # shellcheck disable=SC2086
    "$KEMI" $answer 2>"$T_DIR/err" | $reader >/dev/null
    CODE=${PIPESTATUS[0]}
    [ "$CODE" = 0 ] || fail "kemi $answer | $reader: status $CODE, expected 0"
    [ ! -s "$T_DIR/err" ] || fail "kemi $answer | $reader: $(cat "$T_DIR/err")"
done

pass
