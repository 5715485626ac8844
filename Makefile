# The two commands of the README (run, test) and the benchmarks. Each first runs the set-up,
# which installs only what is missing and is quick when everything is there.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test bench setup build clean

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./tools/run-demo.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every program of bench/, in the order bench/CMakeLists.txt makes them (target ejecutar_bench).
bench: build
	cmake --build $(BUILD) --target ejecutar_bench

clean:
	rm -rf $(BUILD)
