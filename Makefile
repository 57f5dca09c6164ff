# The two commands: `make play` and `make test`. Both install missing
# Debian packages first (tools/deps.sh), then configure and build.

PRESET ?= release
ifeq ($(CI),true)
PRESET := ci
endif
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)

.PHONY: play test deps configure build format bench demo clean

play: build
	$(BUILD)/santa-cart $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

deps:
	@sh tools/deps.sh

configure: deps
	@if [ ! -f $(BUILD)/build.ninja ]; then cmake --preset $(PRESET); fi

build: configure
	cmake --build $(BUILD) -j $(JOBS)

bench: build
	sh tools/bench.sh $(BUILD)

format:
	find src tests bench -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
