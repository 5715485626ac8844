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

bench: build
	./$(BUILD)/bench/bench_datos
	./$(BUILD)/bench/bench_memoria
	./$(BUILD)/bench/bench_busqueda
	./$(BUILD)/bench/bench_stock
	./$(BUILD)/bench/bench_descarga
	./$(BUILD)/bench/bench_mostrador
	./$(BUILD)/bench/bench_promociones
	./$(BUILD)/bench/bench_ventana_venta
	./$(BUILD)/bench/bench_cobro

clean:
	rm -rf $(BUILD)
