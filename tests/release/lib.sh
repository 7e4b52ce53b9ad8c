# Helpers for the tests of what ships: the installed program and the package.
#
#   fail MESSAGE                    fails the test
#   assert_finds_its_help PROGRAM HELP_FILE
#                                   the installed PROGRAM, started in an empty
#                                   directory in tmux, shows HELP_FILE (the
#                                   copy installed with it) on the help key:
#                                   the file is replaced by a one-page help
#                                   of its own, so that no other copy can
#                                   pass for it
set -u
TEST_NAME=$(basename "$0" .sh)

# The kemi these tests start keeps nothing in the person's folders, nor in
# another test's: a state and a configuration folder of this test's own, in
# the build directory (the tests' second argument).
if [ $# -ge 2 ]; then
    export XDG_STATE_HOME=$2/release-tests/$TEST_NAME/state XDG_CONFIG_HOME=$2/release-tests/$TEST_NAME/config
    rm -rf "$2/release-tests/$TEST_NAME"
fi

fail() {
    echo "FAIL: $TEST_NAME: $*" >&2
    exit 1
}

assert_finds_its_help() {
    local program=$1 help=$2
    local marker="This help was found beside the installed program."
    printf '/H %s\r\n/Q\r\n' "$marker" >"$help"
    # The terminal tests' helpers, on the installed program.
    source "$(dirname "${BASH_SOURCE[0]}")/../terminal/lib.sh" "$program"
    start_turn 8 C
    send_keys h
    wait_for_text "$marker" 5
}

# The installed PROGRAM hosts the table with SITE (the copy installed with
# it): started in tmux with --table-at on a free loopback port and no
# KEMI_WEB_SITE, its link answers with SITE's follower page.
assert_serves_its_table() {
    local program=$1 site=$2
    type start_program >/dev/null 2>&1 || source "$(dirname "${BASH_SOURCE[0]}")/../terminal/lib.sh" "$program"
    local port link
    port=$(free_port)
    start_program env -u KEMI_WEB_SITE "$program" --table-at "127.0.0.1:$port"
    wait_for_text "Press a key to start." 10
    link=$(screen_text | grep -o "http://127.0.0.1:$port/t/[a-z0-9]*/" | head -1)
    [ -n "$link" ] || fail "the installed program prints no link"
    python3 - "$link" "$site/follow.html" <<'PY' || fail "the installed program does not serve its site at $link"
import sys, urllib.request
with urllib.request.urlopen(sys.argv[1], timeout=10) as answer:
    sys.exit(0 if answer.read() == open(sys.argv[2], "rb").read() else 1)
PY
    send_keys C-c
    wait_exit
}
