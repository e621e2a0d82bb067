# Set-up and everyday commands; see README.md.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup setup-test build run test test-sanitize clean

# The set-up step: installs the Debian packages that scripts/setup-packages.txt
# lists and the machine lacks (as root), or stops with the apt-get line to run.
setup:
	scripts/setup run

setup-test:
	scripts/setup test

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds, then solves a bundled Solomon instance with the tabu search for 2 CPU seconds.
run: build
	$(BUILD_DIR)/bin/ts -i examples/RC101.txt -ST 10 -t 2 -s 1

test: setup-test build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The test suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: setup-test
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
