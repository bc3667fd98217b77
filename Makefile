# The two set-up commands are `make run` and `make test`; everything else is for developers.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ARGS      ?=
CMAKE_GEN  = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
APP        = $(BUILD)/src/app/hazardmap
# Rendering tests need an X display; without one they run under a virtual one.
XRUN       = $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24")

.PHONY: deps build run test sanitize tsan bench clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(XRUN) $(APP) $(ARGS)

test: build
	cd $(BUILD) && $(XRUN) ctest --output-on-failure -j $(JOBS) --timeout 600

sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHAZARDMAP_SANITIZE=address,undefined -DHAZARDMAP_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cd build-asan && $(XRUN) ctest --output-on-failure -j $(JOBS) --timeout 900

tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHAZARDMAP_SANITIZE=thread -DHAZARDMAP_BENCH=OFF
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1 $(XRUN) ctest --output-on-failure -j $(JOBS) --timeout 900

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) build-asan build-tsan
