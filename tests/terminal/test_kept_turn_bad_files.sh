# Kept turns that cannot be read: each gives the notice, then a fresh start
# (the title, the speed entry), and stays, byte for byte, as turn.json.bad.
source "$(dirname "$0")/lib.sh" "$@"

KEPT=$STATE_DIR/kemi/turn.json

good='{"version":2,"speeds":[5],"impulse":7,"colour":"colour"}'
bad_file() {
    case "$1" in
    truncated) printf '%s' "${good:0:50}" >"$KEPT" ;;
    version) printf '%s' "${good/\"version\":2/\"version\":3}" >"$KEPT" ;;
    speed-range) printf '%s' "${good/\[5\]/[5,40]}" >"$KEPT" ;;
    impulse-range) printf '%s' "${good/\"impulse\":7/\"impulse\":33}" >"$KEPT" ;;
    huge) head -c 10485760 /dev/zero | tr '\0' ' ' >"$KEPT" ;;
    directory) mkdir "$KEPT" ;;
    unreadable) printf '%s' "$good" >"$KEPT" && chmod 000 "$KEPT" ;;
    esac
}
for kind in truncated version speed-range impulse-range huge directory unreadable; do
    # root reads a file whatever its mode
    [ "$kind" = unreadable ] && [ "$(id -u)" = 0 ] && continue
    rm -rf "$STATE_DIR"
    mkdir -p "$STATE_DIR/kemi"
    bad_file "$kind"
    [ -d "$KEPT" ] && before=directory || before=$(cksum <"$KEPT")
    start_again C
    wait_for_text "The kept turn could not be read; kemi starts afresh (kept as turn.json.bad)."
    not_on_screen "Go on with" || fail "$kind: a bad turn was offered"
    send_keys Space
    wait_for_row 23 "░░░░░░░░░░░░░░░░"
    wait_for_text "Enter new speeds, separated by spaces."
    if [ "$before" = directory ]; then
        [ -d "$KEPT.bad" ] || fail "$kind: not kept aside"
    else
        chmod 600 "$KEPT.bad" 2>/dev/null
        [ "$(cksum <"$KEPT.bad")" = "$before" ] || fail "$kind: not kept aside as it was"
    fi
    type_text "5"
    send_keys Enter
    wait_for_chart 1 5 ""
    grep -q '"impulse":1' "$KEPT" || fail "$kind: the new turn is not kept"
    send_signal TERM
    wait_exit
done
pass
