# kemi as the table's host, on the terminal: the links and the QR code
# before the first screen and a key to start; Ctrl-C or a signal at that
# key ends it with the terminal as it was; without the site it says how to
# get it and stops before listening; --table-link when no table is hosted;
# and an answer on the command line loads nothing of the table's.
source "$(dirname "$0")/lib.sh" "$@"

# A site that is enough for the host to start (the follower's page).
SITE=$T_DIR/site
mkdir -p "$SITE"
echo '<!doctype html><title>follow</title>' >"$SITE/follow.html"
export KEMI_WEB_SITE=$SITE

# The announcement: the link with the code, the QR code, the key.
port=$(free_port)
start_kemi C --table-at "127.0.0.1:$port"
wait_for_text "Press a key to start."
link=$(screen_text | grep -o "http://127.0.0.1:$port/t/[a-z0-9]*/" | head -1)
[[ "$link" =~ /t/[a-z0-9]{16,64}/$ ]] || fail "no link with a table code: $link"
screen_text | grep -q "The QR code opens $link" || fail "no QR code of the link"
screen_text | grep -qE '[▀▄█]{7}' || fail "the QR code is not drawn"
[ "$(cat "$STATE_DIR/kemi/table-links.txt")" = "$link" ] || fail "the links are not kept beside the turn"
send_keys Enter
enter_speeds 12
wait_for_chart 1 12 "" ""
code=${link#*/t/}
grep -qF "\"tableCode\":\"${code%/}\",\"tablePort\":$port" "$STATE_DIR/kemi/turn.json" ||
    fail "the table is not kept with the turn: $(cat "$STATE_DIR/kemi/turn.json")"
send_signal TERM
assert_status 143
assert_sane_terminal
[ ! -e "$STATE_DIR/kemi/table-links.txt" ] || fail "the links outlive the host"

# Ctrl-C, or a signal, at the key: the end, the terminal as it was.
for way in C-c TERM HUP; do
    start_kemi --table-at "127.0.0.1:$(free_port)"
    wait_for_text "Press a key to start."
    if [ "$way" = C-c ]; then send_keys C-c; else send_signal "$way"; fi
    case $way in C-c) expected=130 ;; TERM) expected=143 ;; HUP) expected=129 ;; esac
    assert_status "$expected"
    assert_sane_terminal
done

# Without the site: how to get it, status 1, nothing listening.
port=$(free_port)
KEMI_WEB_SITE=$T_DIR/nowhere start_kemi_logged --table-at "127.0.0.1:$port"
assert_status 1
grep -q "make web" "$STDERR_FILE" || fail "no word of make web: $(cat "$STDERR_FILE")"
grep -q "Debian package" "$STDERR_FILE" || fail "no word of the package: $(cat "$STDERR_FILE")"
python3 -c "import socket,sys; s=socket.socket(); sys.exit(0 if s.connect_ex(('127.0.0.1', $port)) else 1)" ||
    fail "something listens on $port"

# An address that is none, and one that is not this machine's.
for address in "not-an-address:8040" "192.0.2.1:$(free_port)"; do
    start_kemi_logged --table-at "$address"
    assert_status 1
    [ -s "$STDERR_FILE" ] || fail "--table-at $address says nothing"
done

# --table-link with no host: one line, status 1.
out=$("$KEMI" --table-link 2>&1)
[ $? = 1 ] || fail "--table-link without a host: status not 1"
[ "$out" = "kemi: no table is hosted here now: kemi --table hosts one" ] || fail "--table-link says: $out"

# An answer loads neither the table's server nor the QR library.
LD_DEBUG=libs "$KEMI" --fire 10 P1 --seed 1 >/dev/null 2>"$T_DIR/libs" || fail "kemi --fire failed"
! grep -qE 'kemi-table|qrencode' "$T_DIR/libs" || fail "an answer loads the table's libraries"
pass
