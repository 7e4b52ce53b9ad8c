# Chart files as a shell sees them: the one in the configuration folder and
# the one --charts-file names join the built-in charts of --charts, --fire
# and --odds, each replacement said once on standard error; a file that does
# not read is said whole, and the answer goes on with the built-in charts;
# --check-charts gives the status; nothing the folder holds can stall kemi.
source "$(dirname "$0")/lib.sh" "$@"

SAMPLE=$(cd "$(dirname "$0")/../.." && pwd)/data/charts-sample.txt

expect() {  # STATUS STDERR (exactly) WHAT
    [ "$CODE" = "$1" ] || fail "$3: status $CODE, not $1; stderr: $ERR"
    [ "$ERR" = "$2" ] || fail "$3: standard error is
$ERR
and not
$2"
}

# No chart file: the built-in charts, not a word about files.
run_plain --charts
expect 0 "" "no chart file"
builtin_card=$OUT
case $OUT in *"# from"*) fail "the built-in card names a file" ;; esac

# The chart file of the configuration folder.
mkdir -p "$CONFIG_DIR/kemi"
cp "$SAMPLE" "$CONFIG_DIR/kemi/charts.txt"
replaced="kemi: P3: the chart from $CONFIG_DIR/kemi/charts.txt replaces the built-in one"
run_plain --fire 10 2IC QS P3 --seed 3
expect 0 "$replaced" "--fire with the sample"
case $OUT in *"2 IC  "*"1 QS  "*"1 P3  "*) ;; *) fail "--fire with the sample: $OUT" ;; esac
first=$OUT
run_plain --fire 10 2IC QS P3 --seed 3
[ "$OUT" = "$first" ] || fail "--seed does not repeat a volley of the file's weapons"
run_plain --odds 0-20 2IC QS --json
expect 0 "$replaced" "--odds over a span with the sample"
case $OUT in '{"from":0,"to":20,'*'"code":"QS"'*) ;; *) fail "--odds --json: $OUT" ;; esac
run_plain --charts
expect 0 "$replaced" "--charts with the sample"
case $OUT in *"# from $CONFIG_DIR/kemi/charts.txt, in place of the built-in chart"$'\n'"P3   Phaser 3"*) ;;
*) fail "--charts does not say P3 is the file's" ;; esac
case $OUT in *"# from $CONFIG_DIR/kemi/charts.txt"$'\n'"IC   Ion cannon: one die, damage per roll"*) ;;
*) fail "--charts does not show IC as the file's" ;; esac
# What --charts prints reads back.
printf '%s\n' "$OUT" >"$T_DIR/card.txt"
STDIN=$T_DIR/card.txt run_plain --check-charts -
expect 0 "" "--check-charts of the printed card"
[ "$(head -1 <<<"$OUT")" = "standard input reads: 23 charts" ] || fail "--check-charts -: $OUT"
run_plain --dice 3 --seed 1
expect 0 "" "--dice reads no charts"

# --charts-file names another file, in place of the folder's.
cp "$SAMPLE" "$T_DIR/other.txt"
sed -i 's/^IC   Ion cannon/IX   Ion cannon/' "$T_DIR/other.txt"
run_plain --charts-file "$T_DIR/other.txt" --fire 5 IX
expect 0 "kemi: P3: the chart from $T_DIR/other.txt replaces the built-in one" "--charts-file"
run_plain --charts-file "$T_DIR/other.txt" --fire 5 IC
expect 1 "kemi: P3: the chart from $T_DIR/other.txt replaces the built-in one
kemi: Unrecognized weapon in firing list: \"IC\"" "--charts-file leaves the folder's file out"

# Without XDG_CONFIG_HOME (or with a relative one), ~/.config/kemi/.
mkdir -p "$T_DIR/home/.config/kemi"
cp "$SAMPLE" "$T_DIR/home/.config/kemi/charts.txt"
for config in "" relative/place; do
    CODE=$(env -u XDG_CONFIG_HOME ${config:+XDG_CONFIG_HOME=$config} HOME="$T_DIR/home" \
        "$KEMI" --fire 5 IC --seed 1 </dev/null 2>"$T_DIR/err" >/dev/null; echo $?)
    ERR=$(cat "$T_DIR/err")
    expect 0 "kemi: P3: the chart from $T_DIR/home/.config/kemi/charts.txt replaces the built-in one" \
        "the home folder's file (XDG_CONFIG_HOME \"$config\")"
done

# A file that does not read: every problem, then the built-in charts alone.
printf 'IC   Ion cannon: one die, damage per roll\n     range        1   2   3   4   5   6\n     0-9    4 3 2 1 0\n     5-100  300 0 0 0 0 0\n' \
    >"$CONFIG_DIR/kemi/charts.txt"
bad="$CONFIG_DIR/kemi/charts.txt:3:22: a row has six results, one for each face of the die: this one has 5
$CONFIG_DIR/kemi/charts.txt:4:6: range 5 does not follow on from the bracket before it (0-9)
$CONFIG_DIR/kemi/charts.txt:4:13: a result is at most 255, not 300
kemi: The charts of $CONFIG_DIR/kemi/charts.txt are not used (3 problems): the built-in charts alone are in force."
run_plain --fire 10 P1 --seed 1
expect 0 "$bad" "--fire with a bad file"
case $OUT in *"1 P1  "*) ;; *) fail "--fire with a bad file fired nothing: $OUT" ;; esac
run_plain --fire 10 IC --seed 1
expect 1 "$bad
kemi: Unrecognized weapon in firing list: \"IC\"" "a bad file's weapon"
run_plain --charts
[ "$OUT" = "$builtin_card" ] || fail "--charts with a bad file is not the built-in card"
run_plain --check-charts "$CONFIG_DIR/kemi/charts.txt"
expect 1 "$(head -3 <<<"$bad")
kemi: $CONFIG_DIR/kemi/charts.txt does not read: 3 problems" "--check-charts of a bad file"
[ -z "$OUT" ] || fail "--check-charts of a bad file wrote: $OUT"

# Files that cannot be read.
run_plain --charts-file "$T_DIR/none.txt" --charts P1
expect 0 "kemi: The charts of $T_DIR/none.txt are not used (it cannot be read: No such file or directory): the built-in charts alone are in force." \
    "a missing --charts-file"
run_plain --check-charts "$T_DIR/none.txt"
expect 1 "kemi: cannot read $T_DIR/none.txt: No such file or directory" "--check-charts of a missing file"
rm "$CONFIG_DIR/kemi/charts.txt"
mkfifo "$CONFIG_DIR/kemi/charts.txt"
run_plain --charts P1
expect 0 "kemi: The charts of $CONFIG_DIR/kemi/charts.txt are not used (it cannot be read: not a regular file): the built-in charts alone are in force." \
    "a FIFO in the folder"
rm "$CONFIG_DIR/kemi/charts.txt"
head -c 70000 /dev/zero | tr '\0' '#' >"$T_DIR/big.txt"
run_plain --check-charts "$T_DIR/big.txt"
expect 1 "$T_DIR/big.txt:1:65537: a chart file holds at most 64 KB (65536 bytes); this one goes on past it
kemi: $T_DIR/big.txt does not read: 1 problem" "a file of 70 000 bytes"

# The options' own faults are usage errors.
for args in "--charts-file" "--charts-file - C" "--charts-file x.txt --dice 3" "--check-charts" \
    "--check-charts x.txt --fire 10 P1" "--check-charts x.txt --json" "C --check-charts x.txt"; do
    # shellcheck disable=SC2086
    run_plain $args
    [ "$CODE" = 2 ] || fail "$args: status $CODE, not 2"
    case $ERR in "kemi: "*"; usage: kemi "*) ;; *) fail "$args: $ERR" ;; esac
done

pass
