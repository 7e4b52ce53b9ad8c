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

# A kemi started here reads its configuration from an empty folder of the
# build's (BUILD_DIR, the second argument), never the person's own chart file.
export XDG_CONFIG_HOME=${2:?usage: $0 SOURCE_DIR BUILD_DIR [KEMI]}/release-config/$TEST_NAME
mkdir -p "$XDG_CONFIG_HOME"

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
