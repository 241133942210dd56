# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build program test run bench fuzz clean

all: build

deps:
	@tools/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS); fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only what the program needs to run, so a newcomer's first window does not wait for the tests.
program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zv_program

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

run: program
	@tools/install-deps --run
	tools/run-zonavia $(BUILD_DIR)

# The benchmarks are left out of `build`; some of them start the program, so it is built too.
bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zv_program zv_benchmarks
	tools/run-benchmarks $(BUILD_DIR)

# Fuzz harnesses need clang; FUZZ_SECONDS is the time each harness runs. They run all at once,
# one per core (FUZZ_JOBS limits that).
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= $(JOBS)
fuzz:
	@tools/install-deps --fuzz
	@if [ ! -f build-fuzz/build.ninja ]; then \
	  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZV_FUZZ=ON -DZV_TESTS=OFF -DZV_BENCH=OFF; fi
	cmake --build build-fuzz -j $(JOBS) --target zv_fuzzers
	FUZZ_JOBS=$(FUZZ_JOBS) tools/run-fuzzers build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) build-fuzz
