# The commands: `make play`, `make test` and `make demo` (the autopilot
# plays Delivery level 1 and goes on, in a window). Each installs missing
# Debian packages first (tools/deps.sh), then configures and builds.
# `make fuzz SECONDS=N` builds the libFuzzer targets (clang, build/fuzz) and
# runs each for N seconds (fuzz/README.md); it is not part of `make test`.

PRESET ?= release
ifeq ($(CI),true)
PRESET := ci
endif
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

SECONDS ?= 60

.PHONY: play test soak deps configure build format bench demo fuzz clean web serve-web web-test

# The browser build: Debian's sources of SDL2, Bullet and SQLite fetched and
# built once into build/web-deps, then the game and its page into build/web/site (index.html).
# NODE_PATH: emscripten's optimizer needs Debian's node modules (node-acorn)
# when the node on PATH is not Debian's own.
WEB_JOBS ?= $(shell n=$$(nproc); [ $$n -gt 4 ] && n=4; echo $$n)
WEB_PORT ?= 8017

play: build
	$(BUILD)/santa-cart $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Random play of every scene for MINUTES minutes (default 10), headless, with a fixed seed; then the
# wanderer's 56 runs of two minutes (every start with every cart), held to its goals.
MINUTES ?= 10
soak: build
	$(BUILD)/tests/santa-soak --minutes $(MINUTES)
	$(BUILD)/tests/santa-wander --runs 56 --seconds 120 --goals --quiet

# Its own data folder, so the demo's coins and progress stay out of the player's.
demo: build
	$(BUILD)/santa-cart --autoplay --data $(BUILD)/demo-data $(ARGS)

deps:
	@sh tools/deps.sh

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake --preset $(PRESET); fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

fuzz:
	@sh tools/deps.sh fuzz
	@if [ ! -f build/fuzz/build.ninja ]; then cmake --preset fuzz; fi
	cmake --build build/fuzz -j $(JOBS) --target fuzz_all
	sh fuzz/run.sh build/fuzz $(SECONDS)

bench: build
	@sh tools/deps.sh bench
	sh tools/bench.sh $(BUILD)

format:
	find src tests bench tools -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

web:
	@sh tools/deps.sh web
	@sh tools/web/fetch-sources.sh build/web-deps
	@JOBS=$(WEB_JOBS) sh tools/web/build-deps.sh build/web-deps
	@if [ ! -f build/web/build.ninja ]; then cmake --preset web; fi
	NODE_PATH=/usr/share/nodejs cmake --build build/web -j $(WEB_JOBS)

serve-web: web
	@echo "Santa Cart: http://127.0.0.1:$(WEB_PORT)/ (build/web/site; Ctrl-C stops)"
	cd build/web/site && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# Headless Chromium plays the page served from 127.0.0.1 (tools/web/page-test.mjs).
web-test: web
	node tools/web/page-test.mjs build/web/site

clean:
	rm -rf build
