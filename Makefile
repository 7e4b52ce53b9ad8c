# Front door for people: make, make run, make test, make bench.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WEB_BUILD  ?= build-web
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=
ARGS       ?=
MONKEY_EVENTS ?= 1000000
FUZZ_SECONDS  ?= 60

.PHONY: all build run test monkey bench sanitize fuzz fuzz-run install clean web web-serve bench-web

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/kemi $(ARGS)

test: build web node_modules/.package-lock.json
	cd $(BUILD) && KEMI_WEB_SITE=$(abspath $(WEB_BUILD)) ctest --output-on-failure -j $(JOBS)

# The monkey test with a million random keys and mouse events (make test
# runs it with 20 000).
monkey: build
	KEMI_MONKEY_EVENTS=$(MONKEY_EVENTS) ./$(BUILD)/kemi_tests --gtest_filter='MonkeyTest.*'

bench: build
	./$(BUILD)/kemi_bench $(BENCH_ARGS)

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKEMI_SANITIZE=ON $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets, built with clang.
fuzz:
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEMI_FUZZ=ON -DKEMI_TESTS=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each fuzz target: its regression inputs once, then FUZZ_SECONDS of fuzzing.
fuzz-run: fuzz
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The web site (Emscripten) in $(WEB_BUILD)/, served for this machine and
# the tablets of its network; the browser tests' node modules (playwright-core,
# which drives Debian's chromium).
web:
	bash web/build.sh $(WEB_BUILD) $(JOBS)

web-serve: web
	node web/serve.mjs $(WEB_BUILD)

node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund

# The web site's figures in headless chromium (about half a minute).
bench-web: web node_modules/.package-lock.json
	node bench/bench_web.mjs $(WEB_BUILD)

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
