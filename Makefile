# The commands around CMake, each build in a directory of its own: the program
# built and tested (build, test), and built alone and run on the sample data (run); the Windows
# program cross-built and tested under wine (windows); the ARM programs
# cross-built and tested under qemu (arm); the browser's page built and tested
# under node and in headless Chromium (web); the MS-DOS program built with
# clang and tested under DOSBox (dos); the packages (package, package-deb) and the check
# that they are made the same every time (reproducible); the
# developers' checks, which CI runs too (sanitize, tidy, fuzz); and the
# benchmarks (bench, bench-web).
BUILD_DIR ?= build
RUN_DIR ?= build-run
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
# More than one job: libFuzzer's fork mode, whose processes share one corpus;
# a timeout or a lack of memory is a finding there too, as with one job.
FUZZ_JOBS_OPTIONS = $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS) -ignore_timeouts=0 -ignore_ooms=0)
WINDOWS_DIR ?= build-windows
ARM64_DIR ?= build-arm64
ARMHF_DIR ?= build-armhf
WEB_DIR ?= build-web
DOS_DIR ?= build-dos

.PHONY: all build run test sanitize tidy fuzz bench windows windows-build arm arm-build web \
  web-build bench-web package package-deb reproducible clean

all: build

# A configuration that failed leaves no cache behind, so that the next command configures again.
.DELETE_ON_ERROR:

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

build: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone, without the tests and GoogleTest, on the sample data in examples/.
$(RUN_DIR)/CMakeCache.txt:
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF

run: $(RUN_DIR)/CMakeCache.txt
	cmake --build $(RUN_DIR) -j $(JOBS)
	cd examples && ../$(RUN_DIR)/protein-report

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Every test again, on a build with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DPROTEIN_REPORT_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# The MinGW-w64 C++ headers, which clang finds only when told.
MINGW_CXX_INCLUDES = $(shell echo | x86_64-w64-mingw32-g++-posix -x c++ -E -v - 2>&1 | \
  sed -n '/<...> search starts/,/End of search/p' | grep 'include/c++')

# Emscripten's C and C++ headers, which clang finds only when told.
EMSCRIPTEN_SYSROOT = $(shell em-config CACHE 2>/dev/null)/sysroot

# clang-tidy on every source file of the build, with the checks of .clang-tidy; fails on a finding.
# The Windows sources too, once the Windows build is configured: with its commands, for Windows;
# and the browser's once the browser build is configured, for WebAssembly, with their own headers
# (the others have had theirs for this machine); and the DOS program's once the DOS build is
# configured, for its 16-bit target, without the check that takes the constants of headers for
# dynamically initialised ones there.
tidy: $(BUILD_DIR)/CMakeCache.txt
	git ls-files '*.cc' ':!fuzz/program_fuzzer.cc' ':!fuzz/key_fuzzer.cc' ':!src/platform/windows/*' \
	  ':!tests/windows/*' ':!src/platform/browser/*' ':!src/platform/dos/*' ':!tests/dos/*' | \
	  xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD_DIR) --quiet
	git ls-files 'src/platform/dos/*_test.cc' | xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD_DIR) --quiet
	if [ -f $(WINDOWS_DIR)/compile_commands.json ]; then \
	  git ls-files 'src/platform/windows/*.cc' | xargs -P $(JOBS) -n 1 clang-tidy -p $(WINDOWS_DIR) \
	    --quiet --extra-arg=--target=x86_64-w64-mingw32 \
	    $(addprefix --extra-arg=-isystem,$(MINGW_CXX_INCLUDES)) && \
	  git ls-files 'tests/windows/*.cc' | \
	    xargs -P $(JOBS) -n 4 clang-tidy -p $(WINDOWS_DIR)/end-to-end --quiet; \
	fi
	if [ -f $(WEB_DIR)/compile_commands.json ]; then \
	  git ls-files 'src/platform/browser/*.cc' | \
	    xargs -P $(JOBS) -n 4 clang-tidy -p $(WEB_DIR) --quiet \
	    --header-filter='/src/platform/browser/' \
	    --extra-arg=--target=wasm32-unknown-emscripten --extra-arg=--sysroot=$(EMSCRIPTEN_SYSROOT); \
	fi
	if [ -f $(DOS_DIR)/compile_commands.json ]; then \
	  git ls-files 'src/platform/dos/*.cc' ':!*_test.cc' | \
	    xargs -P $(JOBS) -n 4 clang-tidy -p $(DOS_DIR) --quiet --header-filter='/src/platform/dos/' \
	    --checks=-bugprone-dynamic-static-initializers && \
	  git ls-files 'tests/dos/*.cc' | xargs -P $(JOBS) -n 4 clang-tidy -p $(DOS_DIR)/end-to-end --quiet; \
	fi

# The whole program on fuzzed input files, then the final wait on fuzzed typed
# bytes, each for FUZZ_SECONDS, in FUZZ_JOBS processes at once; fails on a
# finding, whose input it leaves in fuzz/findings/ or fuzz/key_findings/ for
# the tests to replay once it is mended. The build has no
# build type: its flags are the fuzzer's own.
fuzz:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
	  -DPROTEIN_REPORT_FUZZ=ON
	cmake --build $(FUZZ_DIR) --target program-fuzzer key-fuzzer -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/key_corpus fuzz/findings fuzz/key_findings
	$(FUZZ_DIR)/fuzz/program-fuzzer $(FUZZ_JOBS_OPTIONS) -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=65536 -timeout=10 -print_final_stats=1 -artifact_prefix=fuzz/findings/ \
	  $(FUZZ_DIR)/corpus fuzz/corpus
	$(FUZZ_DIR)/fuzz/key-fuzzer $(FUZZ_JOBS_OPTIONS) -max_total_time=$(FUZZ_SECONDS) \
	  -max_len=4096 -timeout=10 -print_final_stats=1 -artifact_prefix=fuzz/key_findings/ \
	  $(FUZZ_DIR)/key_corpus fuzz/key_corpus

# Our program against a plain C program doing the same work, linked the same
# way, without a terminal: instructions, system calls, wall time and the final
# wait's system calls per byte; and the system calls on a terminal. A
# benchmark, not a test.
bench: build
	BUILD_DIR=$(BUILD_DIR) bench/run
	$(MAKE) bench-web

# The browser build's cost: the page's sizes, and in headless Chromium the time to the report's
# last line against a page that holds only the terminal widget and writes the same text into it.
bench-web: build web-build
	node bench/web_page.mjs $(WEB_DIR)/protein-report.html

# The Windows console program, cross-built with MinGW-w64, and its tests under wine.
$(WINDOWS_DIR)/CMakeCache.txt:
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release

windows-build: $(WINDOWS_DIR)/CMakeCache.txt
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

windows: windows-build
	ctest --test-dir $(WINDOWS_DIR) --output-on-failure -j $(JOBS)

# The Linux program for 64-bit ARM (arm64) and every 32-bit ARM (armhf, ARMv6 and later),
# cross-built, and each build's tests under qemu's user-mode emulation.
$(ARM64_DIR)/CMakeCache.txt:
	cmake -S . -B $(ARM64_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
	  -DCMAKE_BUILD_TYPE=Release

$(ARMHF_DIR)/CMakeCache.txt:
	cmake -S . -B $(ARMHF_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake \
	  -DCMAKE_BUILD_TYPE=Release

arm-build: $(ARM64_DIR)/CMakeCache.txt $(ARMHF_DIR)/CMakeCache.txt
	cmake --build $(ARM64_DIR) -j $(JOBS)
	cmake --build $(ARMHF_DIR) -j $(JOBS)

arm: arm-build
	ctest --test-dir $(ARM64_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(ARMHF_DIR) --output-on-failure -j $(JOBS)

# The program in a web browser: one HTML file, built with emscripten; its unit tests under node
# and its end-to-end tests in headless Chromium, which compare it with the POSIX build.
# emscripten's JavaScript tools need Debian's acorn, which node finds only when told.
web web-build bench-web: export NODE_PATH = /usr/share/nodejs

# The page's JavaScript packages, as package-lock.json pins them.
node_modules/.package-lock.json: package.json package-lock.json
	npm ci

# Built for speed: the program works through each byte of its input files, and its loops,
# with the waits that let the page read a file meanwhile, run twice as fast as when built for
# size, for 11 KB more in the page.
$(WEB_DIR)/CMakeCache.txt: | node_modules/.package-lock.json
	emcmake cmake -S . -B $(WEB_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) \
	  -DPROTEIN_REPORT_POSIX_PROGRAM=$(CURDIR)/$(BUILD_DIR)/protein-report

web-build: $(WEB_DIR)/CMakeCache.txt node_modules/.package-lock.json
	cmake --build $(WEB_DIR) -j $(JOBS)

web: build web-build
	ctest --test-dir $(WEB_DIR) --output-on-failure -j $(JOBS)

# The MS-DOS program, a .COM built with clang and ld.lld, and its tests under DOSBox, which
# compare it with the POSIX build.
.PHONY: dos dos-build dos-package bench-dos

$(DOS_DIR)/CMakeCache.txt:
	cmake -S . -B $(DOS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/i386-dos.cmake -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DPROTEIN_REPORT_POSIX_PROGRAM=$(CURDIR)/$(BUILD_DIR)/protein-report

dos-build: $(DOS_DIR)/CMakeCache.txt
	cmake --build $(DOS_DIR) -j $(JOBS)

dos: build dos-build
	ctest --test-dir $(DOS_DIR) --output-on-failure -j $(JOBS)

# The DOS program's size, with the other benchmarks.
bench: bench-dos

bench-dos: dos-build
	@echo "DOS program: $$(stat -c %s $(DOS_DIR)/PROTEIN.COM) bytes (at most 16384)"

# The zip for DOS users, made with the other packages.
package: dos-package

dos-package: dos-build
	cd $(DOS_DIR) && cpack

# Debian packages of the POSIX build for amd64, arm64 and armhf (package-deb, which needs no
# Windows or browser tool chain), a zip of the Windows build with the browser's page in it, and
# the page under its version's name. Each package's times are its commit's.
package-deb: build arm-build
	cd $(BUILD_DIR) && cpack
	cd $(ARM64_DIR) && cpack
	cd $(ARMHF_DIR) && cpack

package: package-deb windows-build web-build
	cd $(WINDOWS_DIR) && cpack
	cmake --build $(WEB_DIR) --target protein-report-versioned-page

# The packages made again, and once more from the same commit in a folder of their own: the
# same files, byte for byte.
reproducible: package
	JOBS=$(JOBS) packaging/reproducible $(BUILD_DIR) $(ARM64_DIR) $(ARMHF_DIR) $(WINDOWS_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) $(ARM64_DIR) $(ARMHF_DIR) \
	  $(WEB_DIR) $(DOS_DIR) $(RUN_DIR) build-reproducible
