# What make run configures needs none of the test packages: with the tests
# off, CMake configures the program without GoogleTest, as on a fresh
# machine where make run installed only its own packages (Google Benchmark
# is left to be found: without GoogleTest it must be passed over).
#
#     bash test_run_configure.sh SOURCE_DIR BUILD_DIR [KEMI]
source "$(dirname "$0")/lib.sh"
scratch=$2/run-configure-test
rm -rf "$scratch"
cmake -S "$1" -B "$scratch" -DKEMI_TESTS=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    >"$2/run-configure-test.log" 2>&1 || fail "configuring without the test packages failed: $(cat "$2/run-configure-test.log")"
cmake --build "$scratch" --target help | grep -x '\.\.\. kemi' >/dev/null || fail "no kemi target without the test packages"
rm -rf "$scratch" "$2/run-configure-test.log"
echo "ok: $TEST_NAME"
