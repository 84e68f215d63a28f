# Thin wrapper over CMake. `make play` and `make test` install what is missing first.
BUILD_DIR ?= build
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
PLAY_ARGS ?=
# WERROR=ON makes warnings errors (CI and developers); a player's build never stops on a new warning.
WERROR ?= OFF

DEB_DIR ?= build-deb

WEB_DIR ?= build-web
WEB_PORT ?= 8765

.PHONY: all deps configure build play test asan-test release-check deb fuzz bench balance screenshots format clean web web-play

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

# The real-time audio tests, which a busy machine can starve, run alone afterwards and get a second try;
# every other test counts at its first run. The browser test plays the page, not the sanitized build, so
# it runs in `make test` only.
asan-test: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDESKRAID_SANITIZE=ON -DDESKRAID_WERROR=$(WERROR)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) \
		-LE 'realtime-audio|browser'
	ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_DIR) --output-on-failure \
		-L realtime-audio --repeat until-pass:2

# Release (-O3) builds everything with GCC and with clang, as a player's install would; CI runs it with
# WERROR=ON so a warning that only optimised code shows is caught.
release-check: deps
	cmake -S . -B build-rel-gcc -G Ninja -DCMAKE_BUILD_TYPE=Release -DDESKRAID_WERROR=$(WERROR)
	cmake --build build-rel-gcc -j $(JOBS)
	cmake -S . -B build-rel-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DDESKRAID_WERROR=$(WERROR)
	cmake --build build-rel-clang -j $(JOBS)

# The Debian package $(DEB_DIR)/deb/desk-raid_<version>_<arch>.deb: a Release build for /usr with the game
# in /usr/games and Debian's hardening flags, packed by CPack, played from an extracted copy and checked
# by lintian, which must find no error. The package is stripped, so the flags' -g would only slow the build.
BUILDFLAGS = $(filter-out -g,$(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1)))
deb: deps
	cmake -S . -B $(DEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DDESKRAID_WERROR=$(WERROR) \
		-DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
		"-DCMAKE_C_FLAGS=$(call BUILDFLAGS,CFLAGS) $(call BUILDFLAGS,CPPFLAGS)" \
		"-DCMAKE_CXX_FLAGS=$(call BUILDFLAGS,CXXFLAGS) $(call BUILDFLAGS,CPPFLAGS)" \
		"-DCMAKE_EXE_LINKER_FLAGS=$(call BUILDFLAGS,LDFLAGS)"
	cmake --build $(DEB_DIR) -j $(JOBS) --target deb
	sh packaging/install_test.sh deb-file $(DEB_DIR)/deb/desk-raid_*.deb - $(DEB_DIR)/test-data/deb games \
		share/desk-raid/assets share
	lintian --fail-on error --info $(DEB_DIR)/deb/desk-raid_*.deb
	@ls $(DEB_DIR)/deb/desk-raid_*.deb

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

# Every window in three languages and stages 1, 4, 8, 11 and the event stage, drawn offscreen by the
# game itself: docs/screenshots/<window>-<lang>.png.
screenshots: build
	./tools/shots $(BUILD_DIR)

# The browser build: the libraries from Debian's sources (cached), the desktop build's tables and
# sounds, then the page in $(WEB_DIR). Emscripten's optimiser needs Debian's acorn on NODE_PATH.
web: configure
	nice -n 15 cmake --build $(BUILD_DIR) -j 4 --target data_tables sound_assets
	./scripts/build-web-deps
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DDESKRAID_NATIVE_ASSETS=$(CURDIR)/$(BUILD_DIR)/assets
	NODE_PATH=/usr/share/nodejs nice -n 15 cmake --build $(WEB_DIR) -j 4

web-play: web
	@echo "Desk Raid in a browser: http://127.0.0.1:$(WEB_PORT)/desk-raid.html"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_DIR)

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(WEB_DIR)
