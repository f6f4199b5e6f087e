# The two commands of the README, plus benchmarks, fuzzing and the Windows build.
BUILD := build
CMAKE_FLAGS := -G Ninja -DCMAKE_BUILD_TYPE=Release
# Each target first installs the packages it needs that are missing (as
# root), or names the command that would and stops.
PREREQUISITES := tools/install-prerequisites

.PHONY: run test texts bench fuzz windows package clean format

# Only what the program needs: the tests are configured when their
# packages are there, and left out otherwise.

# The browser test drives Debian's Chromium with puppeteer-core from npm,
# which downloads no browser; npm itself comes with the test group. Where
# the npm registry cannot be reached, every other test still runs and that
# one is reported as skipped; STAFFPLAN_REQUIRE_BROWSER=1 (as CI sets it)
# makes both a failure.
BROWSER_TOOLS := tests/browser/node_modules/puppeteer-core/package.json
$(BROWSER_TOOLS): tests/browser/package.json tests/browser/package-lock.json
	cd tests/browser && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund
	touch $@

run:
	$(PREREQUISITES) build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DSTAFFPLAN_REQUIRE_TESTS=OFF
	cmake --build $(BUILD) --target staffplan
	./$(BUILD)/staffplan --verbose examples/scenario.ini

test:
	$(PREREQUISITES) build test
	@$(MAKE) --no-print-directory $(BROWSER_TOOLS) || { \
	  test -z "$$STAFFPLAN_REQUIRE_BROWSER" || exit 1; \
	  echo "make test: puppeteer-core could not be installed from the npm registry;" \
	    "the browser layout test will be skipped"; }
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DSTAFFPLAN_REQUIRE_TESTS=ON
	cmake --build $(BUILD)
	@# The skipped tests and their reasons come last, where they are read.
	ctest --test-dir $(BUILD) --output-on-failure -j2; status=$$?; \
	  tools/skipped-tests $(BUILD); exit $$status

# Every text a person reads, both languages, for a review in one place.
texts:
	$(PREREQUISITES) build
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DSTAFFPLAN_REQUIRE_TESTS=OFF
	cmake --build $(BUILD) --target texts
	@echo "make texts: $(BUILD)/texts-en.txt and $(BUILD)/texts-ru.txt"

bench:
	$(PREREQUISITES) build bench
	cmake -S . -B build-bench $(CMAKE_FLAGS) -DSTAFFPLAN_BENCH=ON -DSTAFFPLAN_TESTS=OFF
	cmake --build build-bench
	./build-bench/bench/staffplan_bench
	./build-bench/bench/staffplan_stats_bench
	./build-bench/bench/staffplan_what_if_bench
	./build-bench/bench/staffplan_resampling_bench
	./build-bench/bench/staffplan_number_text_bench
	./build-bench/bench/staffplan_plain_run_bench
	./build-bench/bench/staffplan_day_tables_bench
	bench/whole_run.sh build-bench/staffplan

fuzz:
	$(PREREQUISITES) build fuzz
	CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSTAFFPLAN_FUZZ=ON -DSTAFFPLAN_TESTS=OFF
	cmake --build build-fuzz

# Cross-compiled with mingw-w64: a static build-windows/staffplan.exe, its
# libxlsxwriter built alongside from the Debian source that the
# prerequisites fetched into build-deps/ (the build downloads nothing).
windows:
	$(PREREQUISITES) build windows
	cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DSTAFFPLAN_TESTS=OFF
	cmake --build build-windows --target staffplan

# dist/: the Debian package and the Windows zip, both from the install
# rules of cmake/package.cmake. The Debian build takes Debian's hardening
# flags; lintian must find nothing beyond packaging/lintian-overrides.
DEB_BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
DEB_FLAGS = -DCMAKE_CXX_FLAGS="$$($(DEB_BUILDFLAGS) CPPFLAGS) $$($(DEB_BUILDFLAGS) CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_BUILDFLAGS) LDFLAGS)"
package:
	$(PREREQUISITES) build windows package
	cmake -S . -B build-package $(CMAKE_FLAGS) -DSTAFFPLAN_TESTS=OFF $(DEB_FLAGS)
	cmake --build build-package
	cd build-package && cpack -G DEB
	cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DSTAFFPLAN_TESTS=OFF
	cmake --build build-windows
	cd build-windows && cpack -G ZIP
	mkdir -p dist
	cp build-package/staffplan_*.deb build-windows/staffplan-*-windows-x64.zip dist/
	lintian --fail-on error,warning --info dist/staffplan_*.deb
	@ls -l dist

clean:
	rm -rf $(BUILD) build-asan build-bench build-fuzz build-windows build-package build-deps dist

format:
	clang-format -i src/*/*.h src/*/*.cc tests/*.h tests/*.cc
