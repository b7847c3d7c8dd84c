# The two set-up commands: `make run` builds and starts the game, `make test` builds and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test bench deps build sanitize

CI_CONFIG = -DPELLOX_WERROR=ON -DPELLOX_TESTS=ON -DPELLOX_BENCH=ON

deps:
	@bash scripts/deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	cd $(BUILD_DIR)/game && ./pellox

# CI's build: every file laid out as .clang-format says (scripts/format-check.sh), warnings are errors
# (`make run` leaves them warnings), tests and benchmarks built. After the
# plain suite (one process per test): every test program run whole in one process (scripts/whole_tests.sh),
# the frames sheet of every scene (scripts/frames_sheet.sh writes build/game/frames-sheet.png), the soak
# (scripts/soak.sh), the whole suite and a shorter soak again with AddressSanitizer and
# UndefinedBehaviorSanitizer (scripts/sanitize.sh), then every fuzz target for a bounded time (scripts/fuzz.sh).
test: deps
	bash scripts/format-check.sh
	python3 scripts/layers-check.py
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CI_CONFIG)
	cmake --build $(BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	WHOLE_JOBS=$(JOBS) bash scripts/whole_tests.sh $(BUILD_DIR)
	bash scripts/frames_sheet.sh $(BUILD_DIR)
	bash scripts/soak.sh $(BUILD_DIR)
	bash scripts/sanitize.sh
	bash scripts/fuzz.sh

sanitize: deps
	bash scripts/sanitize.sh

# BENCH_ARGS passes options to Google Benchmark, e.g. BENCH_ARGS=--benchmark_filter=Logic
bench: build
	@if [ -x $(BUILD_DIR)/bench/pellox-bench ]; then cd $(BUILD_DIR)/game && ../bench/pellox-bench $(BENCH_ARGS); else echo "no benchmarks built"; fi
