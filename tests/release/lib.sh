# Helpers for the tests of what ships: the installed program and the package.
#
#   fail MESSAGE                    fails the test
set -u
TEST_NAME=$(basename "$0" .sh)

fail() {
    echo "FAIL: $TEST_NAME: $*" >&2
    exit 1
}
