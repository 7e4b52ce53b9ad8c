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
