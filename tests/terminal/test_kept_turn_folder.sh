# The kept turn's folder, attacked: something in the way of a turn set
# aside, a symbolic link as the lock, a folder kemi may not write, a folder
# others may write or another user owns, errors that pass. Never is a turn
# lost, a file made outside the folder, or a folder trusted that others
# may change; each time kemi says what becomes of the turn.
source "$(dirname "$0")/lib.sh" "$@"

FOLDER=$STATE_DIR/kemi
KEPT=$FOLDER/turn.json
GOOD='{"version":2,"speeds":[5,10,31],"impulse":7,"colour":"colour"}'
QUESTION="Go on with the turn left on impulse 7 (speeds 5 10 31)? (Y/N)"

good_turn() {
    fresh_state
    printf '%s\n' "$GOOD" >"$KEPT"
}
still_good() { [ "$(cat "$KEPT")" = "$GOOD" ] || fail "$1: the kept turn was changed: $(cat "$KEPT")"; }

# Y at the question goes on on impulse 7; X moves on to impulse 8.
resume_and_step() {
    wait_for_text "$QUESTION"
    send_keys y
    wait_for_chart 7 "5 10 31" "5 10 31" "1 2 6"
    send_keys X
    wait_for_chart 8 "5 10 31" 31 7
    send_signal TERM
    wait_exit
}

# A folder (with something in it) as turn.json.old: N sets the turn aside
# as turn.json.old.2, and the folder stays as it was.
good_turn
mkdir -p "$KEPT.old"
echo inside >"$KEPT.old/file"
start_again C
wait_for_text "$QUESTION"
send_keys n
enter_speeds 12
wait_for_chart 1 12 ""
send_signal TERM
wait_exit
[ "$(cat "$KEPT.old.2")" = "$GOOD" ] || fail "the turn declined is not kept as turn.json.old.2"
[ "$(cat "$KEPT.old/file")" = inside ] || fail "the folder in the way was changed"
grep -q '"speeds":\[12\],"impulse":1' "$KEPT" || fail "the new turn is not kept"

# A dangling symbolic link as the lock: not followed, nothing made where it
# points; the turn is offered and goes on, and is left as it was.
good_turn
ln -s "$T_DIR/outside" "$FOLDER/turn.lock"
start_again C
wait_for_text "turn.lock is a link or not a file: the turn cannot be kept this run."
send_keys Space
resume_and_step
[ ! -e "$T_DIR/outside" ] && [ ! -L "$T_DIR/outside" ] || fail "a file was made where the link points"
still_good "a link as the lock"

# A folder kemi may not write, without turn.lock: the turn is offered and
# goes on, and stays as it was for the next start.
if can_start_as_user; then
    good_turn
    user_owns_state
    chmod 555 "$FOLDER"
    start_as_user C
    wait_for_text "kemi may not write in its folder: the turn cannot be kept this run."
    send_keys Space
    resume_and_step
    still_good "a read-only folder"
    chmod 700 "$FOLDER"
    start_as_user C
    wait_for_text "$QUESTION"
    send_signal TERM
    wait_exit
    # With turn.lock there, kemi keeps the turn until N cannot set it aside:
    # it says so, and the turn stays as it was.
    chmod 555 "$FOLDER"
    start_as_user C
    wait_for_text "$QUESTION"
    send_keys n
    wait_for_text "The turn left could not be set aside: it stays, and this kemi keeps no turn."
    send_keys Space
    enter_speeds 12
    wait_for_chart 1 12 ""
    send_signal TERM
    wait_exit
    still_good "a read-only folder with its lock"
    chmod 700 "$FOLDER"
else
    skip_case "a read-only folder: root cannot run kemi as an unprivileged user here"
fi

# A folder others may write, or its parent: kemi says so and starts afresh,
# reads nothing there and makes nothing; at its end it names the folder.
for loose in "$FOLDER" "$STATE_DIR"; do
    good_turn
    chmod 777 "$loose"
    T_KEEP_STATE=1 start_kemi_logged C
    wait_for_text "Others may write in the turn's folder: kemi reads and keeps no turn there."
    not_on_screen "Go on with" || fail "a turn was offered from a folder others may write"
    send_keys Space
    enter_speeds 5
    wait_for_chart 1 5 ""
    send_keys C-c
    assert_status 130
    grep -qF "kemi: the turn could not be kept in $FOLDER: $loose can be written by others" "$STDERR_FILE" ||
        fail "the end does not name the folder: $(cat "$STDERR_FILE")"
    still_good "a folder others may write"
    [ ! -e "$FOLDER/turn.lock" ] || fail "a lock was made in a folder others may write"
done

# A folder of another user: refused as well.
if [ "$(id -u)" = 0 ] && can_start_as_user; then
    good_turn
    user_owns_state
    chown 0:0 "$FOLDER"
    chmod 755 "$FOLDER"
    start_as_user C
    wait_for_text "The turn's folder is another user's: kemi reads and keeps no turn there."
    not_on_screen "Go on with" || fail "a turn was offered from another user's folder"
    send_signal TERM
    wait_exit
    still_good "another user's folder"
else
    skip_case "another user's folder: only root can make one"
fi

# Errors that pass (too few files may be open): whatever the limit, the
# turn stays where it is, and the next start offers it. Under some limit
# kemi cannot read it and says so; above it, kemi offers it.
settled() { on_screen "Press a key..." || on_screen "Go on with" || test -s "$T_DIR/status"; }
good_turn
if ldd "$KEMI" 2>/dev/null | grep -q libasan; then
    # The sanitizers' own checks need files of their own.
    skip_case "too few files open: a sanitized kemi"
else
    said=
    for limit in $(seq 5 64); do
        T_KEEP_STATE=1 start_program bash -c 'ulimit -n "$0" && exec "$@"' "$limit" "$KEMI" C
        wait_until 20 settled || fail "kemi did not settle with at most $limit files open"
        on_screen "The kept turn cannot be read just now: it stays; no turn is kept this run." && said=yes
        offered=
        on_screen "$QUESTION" && offered=yes
        [ -s "$T_DIR/status" ] || {
            send_signal TERM
            wait_exit
        }
        still_good "at most $limit files open"
        [ -z "$(find "$FOLDER" -name 'turn.json.*')" ] || fail "at most $limit files open: the turn was moved aside"
        [ -z "$offered" ] || break
    done
    [ -n "$said" ] || fail "no limit of open files kept kemi from reading the turn"
    [ -n "$offered" ] || fail "kemi did not offer the turn with $limit files open"
fi
pass
