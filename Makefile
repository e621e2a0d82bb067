# Set-up and everyday commands; see README.md.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
CLANG_SANITIZE_DIR ?= build-sanitize-clang
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: build run test test-sanitize test-sanitize-clang fuzz clean

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds, then solves a bundled Solomon instance with the tabu search for 2 CPU seconds.
run: build
	$(BUILD_DIR)/bin/ts -i examples/RC101.txt -ST 10 -t 2 -s 1

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# The same under clang's sanitizers, which also check float-to-int conversions.
test-sanitize-clang:
	cmake -S . -B $(CLANG_SANITIZE_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build $(CLANG_SANITIZE_DIR) -j $(JOBS)
	cd $(CLANG_SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target (tests/fuzz) for FUZZ_SECONDS, all at once, under the sanitizers.
fuzz:
	bash tests/fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(CLANG_SANITIZE_DIR) build-fuzz
