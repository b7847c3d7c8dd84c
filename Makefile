# The two set-up commands: `make run` builds and starts the game, `make test` builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test bench deps build sanitize

deps:
	@bash scripts/deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Only what playing needs; make test and make bench build the rest.
build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target play

run: build
	cd $(BUILD_DIR)/game && ./pellox

# Every check, in build folders of its own (build-ci/, build-asan/, build-fuzz/), so build/ keeps the
# players' options: see scripts/test.sh.
test: deps
	JOBS=$(JOBS) bash scripts/test.sh

sanitize: deps
	bash scripts/sanitize.sh

# BENCH_ARGS passes options to Google Benchmark, e.g. BENCH_ARGS=--benchmark_filter=Logic
bench: build
	@if grep -q '^build bench/pellox-bench:' $(BUILD_DIR)/build.ninja; then \
	  cmake --build $(BUILD_DIR) -j $(JOBS) --target pellox-bench && cd $(BUILD_DIR)/game && ../bench/pellox-bench $(BENCH_ARGS); \
	else echo "no benchmarks built"; fi
