# Kept turns that cannot be read: each gives the notice, then a fresh start
# (the title, the speed entry), and stays, byte for byte, as turn.json.bad,
# or above the highest number when bad files are there already (none of
# them is ever replaced, however many).
source "$(dirname "$0")/lib.sh" "$@"

KEPT=$STATE_DIR/kemi/turn.json
ELSEWHERE=$T_DIR/elsewhere.json

good='{"version":2,"speeds":[5],"impulse":7,"colour":"colour"}'
bad_file() {
    case "$1" in
    truncated) printf '%s' "${good:0:50}" >"$KEPT" ;;
    version) printf '%s' "${good/\"version\":2/\"version\":3}" >"$KEPT" ;;
    speed-range) printf '%s' "${good/\[5\]/[5,40]}" >"$KEPT" ;;
    impulse-range) printf '%s' "${good/\"impulse\":7/\"impulse\":33}" >"$KEPT" ;;
    huge) head -c 10485760 /dev/zero | tr '\0' ' ' >"$KEPT" ;;
    directory) mkdir "$KEPT" ;;
    # A good turn, but through a symbolic link: not followed.
    link) printf '%s' "$good" >"$ELSEWHERE" && ln -s "$ELSEWHERE" "$KEPT" ;;
    # Made unreadable once its checksum is taken.
    unreadable) printf '%s' "$good" >"$KEPT" ;;
    many)
        printf 'bad 1' >"$KEPT.bad"
        for n in $(seq 2 120); do printf 'bad %s' "$n" >"$KEPT.bad.$n"; done
        printf '%s' "${good:0:50}" >"$KEPT"
        ;;
    esac
}
earlier_bad_files() { cat "$KEPT".bad "$KEPT".bad.{2..120} 2>/dev/null | cksum; }

for kind in truncated version speed-range impulse-range huge directory link unreadable many; do
    fresh_state
    bad_file "$kind"
    aside=$KEPT.bad
    notice="The kept turn could not be read; kemi starts afresh (kept as turn.json.bad)."
    if [ "$kind" = many ]; then
        aside=$KEPT.bad.121
        notice="The kept turn could not be read; kemi starts afresh (kept as turn.json.bad.*)."
    fi
    if [ -d "$KEPT" ]; then before=directory; elif [ -L "$KEPT" ]; then before=link; else before=$(cksum <"$KEPT"); fi
    earlier=$(earlier_bad_files)
    if [ "$kind" = unreadable ]; then
        # Only an ordinary user is refused a file by its mode.
        can_start_as_user || {
            skip_case "unreadable: root cannot run kemi as an unprivileged user here"
            continue
        }
        chmod 000 "$KEPT"
        user_owns_state
        start_as_user C
    else
        start_again C
    fi
    wait_for_text "$notice"
    not_on_screen "Go on with" || fail "$kind: a bad turn was offered"
    send_keys Space
    wait_for_row 23 "░░░░░░░░░░░░░░░░"
    wait_for_text "Enter new speeds, separated by spaces."
    case "$before" in
    directory) [ -d "$aside" ] || fail "$kind: not kept aside" ;;
    link)
        [ "$(readlink "$aside")" = "$ELSEWHERE" ] || fail "$kind: the link is not kept aside as it was"
        [ "$(cat "$ELSEWHERE")" = "$good" ] || fail "$kind: what the link points to was changed"
        ;;
    *)
        chmod 600 "$aside"
        [ "$(cksum <"$aside")" = "$before" ] || fail "$kind: not kept aside as it was"
        ;;
    esac
    [ "$kind" != many ] || [ "$(earlier_bad_files)" = "$earlier" ] || fail "$kind: an earlier bad file was changed"
    type_text "5"
    send_keys Enter
    wait_for_chart 1 5 ""
    grep -q '"impulse":1' "$KEPT" || fail "$kind: the new turn is not kept"
    [ ! -L "$KEPT" ] || fail "$kind: the new turn was written through the link"
    send_signal TERM
    wait_exit
done
pass
