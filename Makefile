# Set-up and everyday commands; see README.md.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
CLANG_SANITIZE_DIR ?= build-sanitize-clang
FUZZ_SECONDS ?= 60
DIFFERENTIAL_CASES ?= 150
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup setup-test build build-tests run test test-sanitize test-sanitize-clang fuzz bench differential clean

# The set-up step: installs the Debian packages that scripts/setup-packages.txt
# lists and the machine lacks (as root), or stops with the apt-get line to run.
setup:
	scripts/setup run

setup-test:
	scripts/setup test

# The programs, the two parameter objects and the checker, without any test
# program (BUILD_TESTING off): what `make run`, tools/experiment and `make
# differential` use.
build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The same build directory with the test programs and the micro-benchmarks.
build-tests: setup-test
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds, then solves a bundled Solomon instance with the tabu search for 2 CPU seconds.
run: build
	$(BUILD_DIR)/bin/ts -i examples/RC101.txt -ST 10 -t 2 -s 1

test: build-tests
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup-test
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# Micro-benchmarks (fast routines against their plain forms) and the whole-run
# comparison with the code before the fast paths (bench/README.md).
bench: build-tests
	$(BUILD_DIR)/bench/micro_bench --benchmark_min_time=0.2
	python3 bench/run.py --build $(BUILD_DIR)

# This build's programs against the code before the fast paths: random runs under
# the test clock, whole outputs compared (bench/differential.py).
differential: build
	python3 bench/differential.py --build $(BUILD_DIR) --cases $(DIFFERENTIAL_CASES)

# The same under clang's sanitizers, which also check float-to-int conversions.
test-sanitize-clang: setup-test
	cmake -S . -B $(CLANG_SANITIZE_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build $(CLANG_SANITIZE_DIR) -j $(JOBS)
	cd $(CLANG_SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target (tests/fuzz) for FUZZ_SECONDS, all at once, under the sanitizers.
fuzz: setup-test
	bash tests/fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(CLANG_SANITIZE_DIR) build-fuzz
