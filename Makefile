# The two set-up commands are `make run` and `make test`; everything else is for developers.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ARGS      ?=
CMAKE_GEN  = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
APP        = $(BUILD)/src/app/hazardmap
# Rendering tests need an X display; without one they run under a virtual one. It must not reset when its last
# client leaves: a test process connecting during that reset is turned away, and Qt aborts it.
XRUN       = $(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24 -noreset")

.PHONY: deps build run test sanitize tsan bench fuzz clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Without a display and without ARGS the window could not be seen: run headless for a few seconds instead.
run: build
ifeq ($(DISPLAY)$(ARGS),)
	@echo "No display: running hazardmap headless under Xvfb for 90 frames (3 s); set DISPLAY to open its window."
	$(XRUN) $(APP) --headless --frames 90
else
	$(XRUN) $(APP) $(ARGS)
endif

# Each build's tests keep their files in a folder of its own, so runs of different builds never meet.
test: build
	mkdir -p $(BUILD)/tmp
	cd $(BUILD) && TMPDIR=$(abspath $(BUILD)/tmp) $(XRUN) ctest --output-on-failure -j $(JOBS) --timeout 600

# The sanitizers' builds leave the web view out: Chromium, not built with them, allocates and frees with its own
# sizes and leaves its threads running past a test binary's end; our side of the web view runs on the main thread.
sanitize: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHAZARDMAP_SANITIZE=address,undefined -DHAZARDMAP_BENCH=OFF \
	  -DHAZARDMAP_WEBENGINE=OFF
	cmake --build build-asan -j $(JOBS)
	mkdir -p build-asan/tmp
	cd build-asan && TMPDIR=$(CURDIR)/build-asan/tmp $(XRUN) ctest --output-on-failure -j $(JOBS) --timeout 900

# The build runs the data tool (the sample package), so it checks with the same suppressions as the tests.
TSAN_ENV = TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/scripts/tsan.supp"
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHAZARDMAP_SANITIZE=thread -DHAZARDMAP_BENCH=OFF \
	  -DHAZARDMAP_WEBENGINE=OFF
	$(TSAN_ENV) cmake --build build-tsan -j $(JOBS)
	mkdir -p build-tsan/tmp
	cd build-tsan && TMPDIR=$(CURDIR)/build-tsan/tmp $(TSAN_ENV) $(XRUN) ctest --output-on-failure -j $(JOBS) --timeout 900

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $(XRUN) $$b; done
	@echo "== bench/app/frame-times.sh"; bench/app/frame-times.sh $(BUILD)
	@echo "== bench/app/camera-view-frame-times.sh"; bench/app/camera-view-frame-times.sh $(BUILD)
	@echo "== bench/goals.py"; bench/goals.py $(BUILD)

# libFuzzer over the readers of outside input, with clang; not part of `make test`. FUZZ_SECONDS is shared out
# among the targets run; FUZZ_TARGET=zip_utility (or another name) runs one of them alone.
FUZZ_TARGETS = polygon_blob deployment_settings string_table zip_utility
FUZZ_TARGET  ?= $(FUZZ_TARGETS)
FUZZ_SECONDS ?= 120
fuzz: deps
	CXX=clang++-14 cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)
	@seconds=$$(( $(FUZZ_SECONDS) / $(words $(FUZZ_TARGET)) )); \
	for t in $(FUZZ_TARGET); do \
	  echo "== $${t}_fuzz for $$seconds s"; \
	  mkdir -p build-fuzz/corpus/$$t && cp fuzz/corpus/$$t/* build-fuzz/corpus/$$t/ && \
	  build-fuzz/$${t}_fuzz build-fuzz/corpus/$$t -max_total_time=$$seconds -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/$$t- || exit 1; \
	done

clean:
	rm -rf $(BUILD) build-asan build-tsan
