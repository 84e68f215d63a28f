# Thin wrapper over CMake. `make play` and `make test` install what is missing first.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
PLAY_ARGS ?=
# WERROR=ON makes warnings errors (CI and developers); a player's build never stops on a new warning.
WERROR ?= OFF

.PHONY: all deps configure build play test asan-test release-check fuzz bench balance format clean

all: build

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDESKRAID_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/app/desk-raid $(PLAY_ARGS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

asan-test: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDESKRAID_SANITIZE=ON -DDESKRAID_WERROR=$(WERROR)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# Release (-O3) builds everything with GCC and with clang, as a player's install would; CI runs it with
# WERROR=ON so a warning that only optimised code shows is caught.
release-check: deps
	cmake -S . -B build-rel-gcc -G Ninja -DCMAKE_BUILD_TYPE=Release -DDESKRAID_WERROR=$(WERROR)
	cmake --build build-rel-gcc -j $(JOBS)
	cmake -S . -B build-rel-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DDESKRAID_WERROR=$(WERROR)
	cmake --build build-rel-clang -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS each (clang, address and undefined-behaviour sanitizers).
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DDESKRAID_FUZZ=ON -DDESKRAID_WERROR=$(WERROR)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./fuzz/run $(FUZZ_DIR)

bench: build
	for b in $(BUILD_DIR)/bench/*_bench; do $$b; done

# Every stage played by the careful and careless players over many seeds: docs/balance.csv and .png.
balance: build
	./tools/balance $(BUILD_DIR)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)
