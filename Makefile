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

# Each target's build: $(call cmake_build,FOLDER,ARGUMENTS[,test[,WRAPPER]]) configures the
# folder once with the arguments (a configuration that fails leaves no cache behind, so that the
# next command configures again), builds it, and runs its tests when told to.
cmake_configure = test -f $(1)/CMakeCache.txt || $(2) cmake -S . -B $(1) $(3) || \
  { rm -f $(1)/CMakeCache.txt; exit 1; }
cmake_build = ($(call cmake_configure,$(1),$(4),$(2))) && cmake --build $(1) -j $(JOBS) \
  $(if $(3),&& ctest --test-dir $(1) --output-on-failure -j $(JOBS))

build:
	$(call cmake_build,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=Release)

test: build
	$(call cmake_build,$(BUILD_DIR),-DCMAKE_BUILD_TYPE=Release,test)

# The program alone, without the tests and GoogleTest, on the sample data in examples/.
run:
	$(call cmake_build,$(RUN_DIR),-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
	cd examples && ../$(RUN_DIR)/protein-report

# Every test again, on a build with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(call cmake_build,$(SANITIZE_DIR),-DCMAKE_BUILD_TYPE=Debug -DPROTEIN_REPORT_SANITIZE=ON,test)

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
tidy:
	$(call cmake_configure,$(BUILD_DIR),,-DCMAKE_BUILD_TYPE=Release)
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
	  git ls-files 'src/platform/dos/*.cc' ':!src/platform/dos/*_test.cc' | \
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
	$(call cmake_configure,$(FUZZ_DIR),,-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
	  -DPROTEIN_REPORT_FUZZ=ON)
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
WINDOWS_ARGUMENTS = -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release

windows-build:
	$(call cmake_build,$(WINDOWS_DIR),$(WINDOWS_ARGUMENTS))

windows:
	$(call cmake_build,$(WINDOWS_DIR),$(WINDOWS_ARGUMENTS),test)

# The Linux program for 64-bit ARM (arm64) and every 32-bit ARM (armhf, ARMv6 and later),
# cross-built, and each build's tests under qemu's user-mode emulation.
ARM64_ARGUMENTS = -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=Release
ARMHF_ARGUMENTS = -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake -DCMAKE_BUILD_TYPE=Release

arm-build:
	$(call cmake_build,$(ARM64_DIR),$(ARM64_ARGUMENTS))
	$(call cmake_build,$(ARMHF_DIR),$(ARMHF_ARGUMENTS))

arm:
	$(call cmake_build,$(ARM64_DIR),$(ARM64_ARGUMENTS),test)
	$(call cmake_build,$(ARMHF_DIR),$(ARMHF_ARGUMENTS),test)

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
WEB_ARGUMENTS = -DCMAKE_BUILD_TYPE=Release -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) \
  -DPROTEIN_REPORT_POSIX_PROGRAM=$(CURDIR)/$(BUILD_DIR)/protein-report

web-build: node_modules/.package-lock.json
	$(call cmake_build,$(WEB_DIR),$(WEB_ARGUMENTS),,emcmake)

web: build node_modules/.package-lock.json
	$(call cmake_build,$(WEB_DIR),$(WEB_ARGUMENTS),test,emcmake)

# The MS-DOS program, a .COM built with clang and ld.lld, and its tests under DOSBox, which
# compare it with the POSIX build.
.PHONY: dos dos-build dos-package bench-dos

DOS_ARGUMENTS = -DCMAKE_TOOLCHAIN_FILE=cmake/i386-dos.cmake -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DPROTEIN_REPORT_POSIX_PROGRAM=$(CURDIR)/$(BUILD_DIR)/protein-report

dos-build:
	$(call cmake_build,$(DOS_DIR),$(DOS_ARGUMENTS))

dos: build
	$(call cmake_build,$(DOS_DIR),$(DOS_ARGUMENTS),test)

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
