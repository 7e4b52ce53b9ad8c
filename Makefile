# Front door for people: make, make run, make test, make bench, make deb.
# Each target that builds first installs what the machine lacks for it
# (scripts/install-deps).
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
DEB_BUILD  ?= build-deb
WEB_BUILD  ?= build-web
WEB_TREE   ?= $(WEB_BUILD)-tree
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Tests at once: most of them wait (on tmux, a browser, the title's hold)
# far more than they compute, so ctest runs three a core.
TEST_JOBS  ?= $(shell echo $$((3 * $(JOBS))))
CMAKE_ARGS ?=
ARGS       ?=
PREFIX     ?=
MONKEY_EVENTS ?= 1000000
FUZZ_SECONDS  ?= 60

# The monkeys' seed: a new one each run, printed, so that a run finds what
# the last did not; MONKEY_SEED=N repeats run N.
ifeq ($(origin MONKEY_SEED),undefined)
MONKEY_SEED := $(shell od -An -N4 -tu4 /dev/urandom 2>/dev/null | tr -d ' ' || date +%s)
endif
export KEMI_MONKEY_SEED := $(MONKEY_SEED)
say_seed = @echo "monkey seed $(MONKEY_SEED) (MONKEY_SEED=$(MONKEY_SEED) repeats it)"

.PHONY: all build run test test-build monkey bench sanitize sanitize-build fuzz fuzz-run install deb clean \
        deps-run deps-deb deps-test configure-run configure-test \
        web web-serve bench-web bench-table deps-web

all: build

deps-run deps-deb deps-web deps-test: deps-%:
	@scripts/install-deps $*

# make run configures the build without the tests, so that it needs none of
# their packages; make test turns them on in the same build directory.
configure_run = test -f $(BUILD)/CMakeCache.txt || \
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEMI_TESTS=OFF $(CMAKE_ARGS)

configure-run: deps-run
	@$(configure_run)

configure-test: deps-test
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
		cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS); \
	elif ! grep -qx 'KEMI_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt; then \
		cmake -S . -B $(BUILD) -DKEMI_TESTS=ON; \
	fi

build: configure-test
	cmake --build $(BUILD) -j $(JOBS)

# make run says what it does in a line or two and keeps the output of apt,
# CMake and the compiler in $(RUN_LOG), shown whole only when the build
# fails; then kemi takes the terminal.
RUN_LOG = $(BUILD)/make-run.log

run:
	@scripts/install-deps --brief run
	@mkdir -p $(BUILD); \
	printf 'make run: building %s ... ' '$(BUILD)/kemi'; \
	if { $(configure_run) && cmake --build $(BUILD) --target kemi -j $(JOBS); } >'$(RUN_LOG)' 2>&1; then \
		echo done; \
	else \
		echo failed:; cat '$(RUN_LOG)'; \
		echo 'make run: the build failed: its output is above, and in $(RUN_LOG)' >&2; exit 1; \
	fi
	@$(BUILD)/kemi $(ARGS)

# What make test runs its tests on (make test-build builds it alone).
test-build: build web node_modules/.package-lock.json

test: test-build
	$(say_seed)
	cd $(BUILD) && KEMI_WEB_SITE=$(abspath $(WEB_BUILD)) ctest --output-on-failure -j $(TEST_JOBS)

# The monkey test with a million random keys and mouse events (make test
# runs it with 20 000).
monkey: build
	$(say_seed)
	KEMI_MONKEY_EVENTS=$(MONKEY_EVENTS) $(BUILD)/kemi_tests --gtest_filter='MonkeyTest.*'

bench: build
	$(BUILD)/kemi_bench $(BENCH_ARGS)

# What the sanitized tests run: the program (the terminal tests drive it)
# and the unit and program tests.
SANITIZE_TARGETS ?= kemi kemi_tests kemi_terminal_tests

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
# but for the tests the sanitizers do not reach: those of what ships (label
# release: they build and try the program as it ships) and the browser
# tests (the web site is the same as for make test); and it builds only
# what those tests run (make sanitize-build builds them alone).
sanitize-build: deps-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKEMI_SANITIZE=ON -DKEMI_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(SANITIZE_TARGETS)

sanitize: sanitize-build
	$(say_seed)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(TEST_JOBS) -LE 'release|browser'

# The libFuzzer targets, built with clang, and nothing else.
fuzz: deps-test
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEMI_FUZZ=ON -DKEMI_TESTS=OFF -DKEMI_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) --target kemi_fuzzers -j $(JOBS)

# Each fuzz target: its regression inputs once, then FUZZ_SECONDS of a
# core's fuzzing; the targets side by side, sharing the cores when they are
# more.
fuzz-run: fuzz
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The web site (Emscripten) in $(WEB_BUILD)/ (the files to serve alone; the
# build's tree in $(WEB_TREE)/), served for this machine (HOST=0.0.0.0: and
# the tablets of its network); the browser tests' node modules (playwright-core,
# which drives Debian's chromium).
web: deps-web
	bash web/build.sh $(WEB_BUILD) $(JOBS) $(WEB_TREE)

# To this machine alone; HOST=0.0.0.0 serves the tablets of the local
# network too (or HOST=an address of this machine), PORT=N another port.
web-serve: web
	node web/serve.mjs $(WEB_BUILD)$(if $(HOST), --host $(HOST))$(if $(PORT), --port $(PORT))

node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund

# The web site's figures in headless chromium (about half a minute).
bench-web: web node_modules/.package-lock.json
	node bench/bench_web.mjs $(WEB_BUILD)

# The table's figures: a host on loopback with 50 followers (47 WebSocket
# clients, 3 pages in headless chromium): a key to each follower, the host's
# key-to-frame with and without them, its CPU when idle (about a minute).
bench-table: build web node_modules/.package-lock.json
	node bench/bench_table.mjs $(WEB_BUILD)

# The program, its help file and its manual page under the prefix the build
# was configured with, or under PREFIX=...
install: configure-run
	cmake --build $(BUILD) --target kemi -j $(JOBS)
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# The Debian package kemi_<version>_<arch>.deb, in $(DEB_BUILD)/.
deb: deps-deb
	scripts/build-deb $(DEB_BUILD) $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(WEB_BUILD) $(WEB_TREE)
