# The answers without the screen as a shell sees them: the exit status and
# what reaches standard output and standard error for good, refused and
# unusable lines; the same rolls for the same --seed; and a failed write to
# standard output (a full disk, a closed pipe) said on standard error with
# status 1, never a silent end.
source "$(dirname "$0")/lib.sh" "$@"

# Runs kemi without a terminal; sets OUT, ERR and CODE.
run_plain() {
    "$KEMI" "$@" </dev/null >"$T_DIR/out" 2>"$T_DIR/err"
    CODE=$?
    OUT=$(cat "$T_DIR/out")
    ERR=$(cat "$T_DIR/err")
}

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

# A refused text is named by its first 80 characters and how many more.
weapons=$(printf 'P1 %.0s' $(seq 1 43000))
"$KEMI" --fire "10 $weapons" --json >"$T_DIR/out" 2>"$T_DIR/err"
[ "$(wc -c <"$T_DIR/err")" -lt 300 ] || fail "a long order's echo on stderr: $(wc -c <"$T_DIR/err") bytes"
grep -q 'and 128883 more characters$' "$T_DIR/err" || fail "the echo does not say what was left out: $(cat "$T_DIR/err")"
[ "$(wc -c <"$T_DIR/out")" -lt 2000 ] || fail "a long order's echo in the JSON: $(wc -c <"$T_DIR/out") bytes"
[ "$(jq '.problems[0].left_out' "$T_DIR/out")" = 128883 ] || fail "left_out: $(cat "$T_DIR/out")"
# So is a usage error's echo of an argument.
# (The message is the echo and the usage line.)
usage=$("$KEMI" --help | head -1)
"$KEMI" "--${weapons// /}" >/dev/null 2>"$T_DIR/err"
[ "$(wc -c <"$T_DIR/err")" -lt $((${#usage} + 250)) ] || fail "an unknown option's echo: $(wc -c <"$T_DIR/err") bytes"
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

# A failed write: a message and status 1, for every answer and for --help
# and --version. A closed pipe is tried both ways: closed before kemi writes
# (the reader gone first), and closed while a long answer is written.
for args in "--charts" "--help" "--version" "--fire 10 2P1 P2 4 DI" "--odds 10 2P1 P2 4 DI --json" \
    "--schedule 5 10" "--dice 3" "--internals 3"; do
    # shellcheck disable=SC2086
    "$KEMI" $args >/dev/full 2>"$T_DIR/err"
    CODE=$?
    [ "$CODE" = 1 ] || fail "kemi $args >/dev/full: status $CODE, expected 1"
    grep -qx "kemi: cannot write to standard output: .*" "$T_DIR/err" ||
        fail "kemi $args >/dev/full: no message: $(cat "$T_DIR/err")"

    # shellcheck disable=SC2086
    (sleep 0.3; exec "$KEMI" $args 2>"$T_DIR/err") | true
    CODE=${PIPESTATUS[0]}
    [ "$CODE" = 1 ] || fail "kemi $args | (closed): status $CODE, expected 1"
    grep -qx "kemi: cannot write to standard output: .*" "$T_DIR/err" ||
        fail "kemi $args | (closed): no message: $(cat "$T_DIR/err")"
done
# An answer of some 300 kB: far more than a pipe holds before its reader
# has gone.
"$KEMI" --odds 6 1000TR --json 2>"$T_DIR/err" | head -c1 >/dev/null
CODE=${PIPESTATUS[0]}
[ "$CODE" = 1 ] || fail "kemi --odds 6 1000TR --json | head -c1: status $CODE, expected 1"
grep -qx "kemi: cannot write to standard output: .*" "$T_DIR/err" ||
    fail "kemi --odds 6 1000TR --json | head -c1: no message: $(cat "$T_DIR/err")"

pass
