# The two commands of the README, plus benchmarks, fuzzing and the Windows build.
BUILD := build
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release

.PHONY: run test bench fuzz windows clean format

# The browser test drives Debian's Chromium with puppeteer-core from npm,
# which downloads no browser. Without npm the suite still runs, and that test
# fails saying what is missing.
BROWSER_TOOLS := tests/browser/node_modules/puppeteer-core/package.json
$(BROWSER_TOOLS): tests/browser/package.json tests/browser/package-lock.json
	@if command -v npm >/dev/null 2>&1; then \
	  cd tests/browser && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund && \
	    touch node_modules/puppeteer-core/package.json; \
	else \
	  echo "npm is missing (apt-get install nodejs npm): the browser test will fail" >&2; \
	fi

run:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target staffplan
	./$(BUILD)/staffplan --verbose examples/scenario.ini

test: $(BROWSER_TOOLS)
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DSTAFFPLAN_REQUIRE_TESTS=ON
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j2

bench:
	cmake -S . -B build-bench $(CMAKE_FLAGS) -DSTAFFPLAN_BENCH=ON -DSTAFFPLAN_TESTS=OFF
	cmake --build build-bench
	./build-bench/bench/staffplan_bench
	./build-bench/bench/staffplan_stats_bench
	bench/whole_run.sh build-bench/staffplan

fuzz:
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSTAFFPLAN_FUZZ=ON -DSTAFFPLAN_TESTS=OFF
	cmake --build build-fuzz

# Cross-compiled with mingw-w64: a static build-windows/staffplan.exe.
windows:
	cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DSTAFFPLAN_TESTS=OFF
	cmake --build build-windows --target staffplan

clean:
	rm -rf $(BUILD) build-asan build-bench build-fuzz build-windows

format:
	clang-format -i src/*/*.h src/*/*.cc tests/*.h tests/*.cc
