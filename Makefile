# The commands around CMake, each build in a folder of its own: the program (build, test, run),
# Windows under wine, ARM under qemu, the page under node and headless Chromium, MS-DOS under
# DOSBox (windows, arm, web, dos, each also as NAME-build without its tests); the packages
# (package, package-deb, reproducible); the developers' checks (sanitize, tidy, fuzz); and the
# benchmarks (bench, bench-web, bench-dos).
BUILD_DIR ?= build
RUN_DIR ?= build-run
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
WINDOWS_DIR ?= build-windows
ARM64_DIR ?= build-arm64
ARMHF_DIR ?= build-armhf
WEB_DIR ?= build-web
DOS_DIR ?= build-dos
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1

.PHONY: all build run test sanitize tidy fuzz bench bench-web bench-dos package package-deb \
  dos-package reproducible clean windows windows-build arm arm-build arm64 arm64-build armhf \
  armhf-build web web-build dos dos-build

all: build

# $(call cmake_build,FOLDER,ARGUMENTS[,test[,WRAPPER]]) configures the folder once, with
# CMAKE_ARGUMENTS too (a configuration that fails leaves no cache behind, so that the next
# command configures again), builds it, and runs its tests when told to.
cmake_configure = test -f $(1)/CMakeCache.txt || $(2) cmake -S . -B $(1) $(3) $(CMAKE_ARGUMENTS) || \
  { rm -f $(1)/CMakeCache.txt; exit 1; }
cmake_build = ($(call cmake_configure,$(1),$(4),$(2))) && cmake --build $(1) -j $(JOBS) \
  $(if $(3),&& ctest --test-dir $(1) --output-on-failure -j $(JOBS))

# $(eval $(call platform,NAME,FOLDER_VARIABLE,ARGUMENTS_VARIABLE[,WRAPPER])): NAME-build builds
# the folder, NAME builds it and runs its tests. The variables' names, so that their values are
# read when the commands run.
define platform
$(1)-build:
	$$(call cmake_build,$$($(2)),$$($(3)),,$(4))
$(1):
	$$(call cmake_build,$$($(2)),$$($(3)),test,$(4))
endef

RELEASE = -DCMAKE_BUILD_TYPE=Release
build:
	$(call cmake_build,$(BUILD_DIR),$(RELEASE))
test: build
	$(call cmake_build,$(BUILD_DIR),$(RELEASE),test)

# The program alone, without the tests and GoogleTest, on the sample data in examples/.
run:
	$(call cmake_build,$(RUN_DIR),$(RELEASE) -DBUILD_TESTING=OFF)
	cd examples && ../$(RUN_DIR)/protein-report

# Every test again, with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	$(call cmake_build,$(SANITIZE_DIR),-DCMAKE_BUILD_TYPE=Debug -DPROTEIN_REPORT_SANITIZE=ON,test)

WINDOWS_ARGUMENTS = -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake $(RELEASE)
$(eval $(call platform,windows,WINDOWS_DIR,WINDOWS_ARGUMENTS))

# 64-bit ARM (arm64) and every 32-bit ARM (armhf, ARMv6 and later).
ARM64_ARGUMENTS = -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake $(RELEASE)
ARMHF_ARGUMENTS = -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake $(RELEASE)
$(eval $(call platform,arm64,ARM64_DIR,ARM64_ARGUMENTS))
$(eval $(call platform,armhf,ARMHF_DIR,ARMHF_ARGUMENTS))
arm-build: arm64-build armhf-build
arm: arm64 armhf

# The page and the DOS program are tested against the POSIX build's program. The page is built
# for speed: it works through its input twice as fast as when built for size, for 11 KB more.
# emscripten's JavaScript tools need Debian's acorn, which node finds only when told.
POSIX_PROGRAM = -DPROTEIN_REPORT_POSIX_PROGRAM=$(CURDIR)/$(BUILD_DIR)/protein-report
WEB_ARGUMENTS = $(RELEASE) -DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node) $(POSIX_PROGRAM)
DOS_ARGUMENTS = -DCMAKE_TOOLCHAIN_FILE=cmake/i386-dos.cmake -DCMAKE_BUILD_TYPE=MinSizeRel \
  $(POSIX_PROGRAM)
$(eval $(call platform,web,WEB_DIR,WEB_ARGUMENTS,emcmake))
$(eval $(call platform,dos,DOS_DIR,DOS_ARGUMENTS))
web dos: build
web web-build: node_modules/.package-lock.json
web web-build bench-web: export NODE_PATH = /usr/share/nodejs
# The page's JavaScript packages, as package-lock.json pins them.
node_modules/.package-lock.json: package.json package-lock.json
	npm ci

# The MinGW-w64 C++ headers and emscripten's, which clang finds only when told.
MINGW_CXX_INCLUDES = $(shell echo | x86_64-w64-mingw32-g++-posix -x c++ -E -v - 2>&1 | \
  sed -n '/<...> search starts/,/End of search/p' | grep 'include/c++')
EMSCRIPTEN_SYSROOT = $(shell em-config CACHE 2>/dev/null)/sysroot
TIDY = xargs -P $(JOBS) -n 4 clang-tidy --quiet -p

# clang-tidy with the checks of .clang-tidy on every source file; fails on a finding. Each
# platform's sources with the commands of its own build once that is configured, for its
# target, with its headers; the DOS program's without the check that takes the constants of
# headers for dynamically initialised ones on its 16-bit target.
tidy:
	$(call cmake_configure,$(BUILD_DIR),,$(RELEASE))
	git ls-files '*.cc' ':!fuzz/program_fuzzer.cc' ':!fuzz/key_fuzzer.cc' ':!src/platform/windows/*' \
	  ':!tests/windows/*' ':!src/platform/browser/*' ':!src/platform/dos/*' ':!tests/dos/*' | \
	  $(TIDY) $(BUILD_DIR)
	git ls-files 'src/platform/dos/*_test.cc' | $(TIDY) $(BUILD_DIR)
	if [ -f $(WINDOWS_DIR)/compile_commands.json ]; then \
	  git ls-files 'src/platform/windows/*.cc' | xargs -P $(JOBS) -n 1 clang-tidy -p $(WINDOWS_DIR) \
	    --quiet --extra-arg=--target=x86_64-w64-mingw32 \
	    $(addprefix --extra-arg=-isystem,$(MINGW_CXX_INCLUDES)) && \
	  git ls-files 'tests/windows/*.cc' | $(TIDY) $(WINDOWS_DIR)/end-to-end; \
	fi
	if [ -f $(WEB_DIR)/compile_commands.json ]; then \
	  git ls-files 'src/platform/browser/*.cc' | $(TIDY) $(WEB_DIR) \
	    --header-filter='/src/platform/browser/' \
	    --extra-arg=--target=wasm32-unknown-emscripten --extra-arg=--sysroot=$(EMSCRIPTEN_SYSROOT); \
	fi
	if [ -f $(DOS_DIR)/compile_commands.json ]; then \
	  git ls-files 'src/platform/dos/*.cc' ':!src/platform/dos/*_test.cc' | $(TIDY) $(DOS_DIR) \
	    --header-filter='/src/platform/dos/' --checks=-bugprone-dynamic-static-initializers && \
	  git ls-files 'tests/dos/*.cc' | $(TIDY) $(DOS_DIR)/end-to-end; \
	fi

# The whole program on fuzzed input files, then the final wait on fuzzed typed bytes, each for
# FUZZ_SECONDS in FUZZ_JOBS processes; fails on a finding, whose input it leaves in
# fuzz/findings/ or fuzz/key_findings/ for the tests to replay once it is mended. The build has
# no build type: its flags are the fuzzer's own. More than one job is libFuzzer's fork mode,
# whose processes share one corpus; a timeout or a lack of memory is a finding there too.
FUZZ_OPTIONS = $(if $(filter-out 1,$(FUZZ_JOBS)),-fork=$(FUZZ_JOBS) -ignore_timeouts=0 \
  -ignore_ooms=0) -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1
fuzz:
	$(call cmake_configure,$(FUZZ_DIR),,-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
	  -DPROTEIN_REPORT_FUZZ=ON)
	cmake --build $(FUZZ_DIR) --target program-fuzzer key-fuzzer -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus $(FUZZ_DIR)/key_corpus fuzz/findings fuzz/key_findings
	$(FUZZ_DIR)/fuzz/program-fuzzer $(FUZZ_OPTIONS) -max_len=65536 -artifact_prefix=fuzz/findings/ \
	  $(FUZZ_DIR)/corpus fuzz/corpus
	$(FUZZ_DIR)/fuzz/key-fuzzer $(FUZZ_OPTIONS) -max_len=4096 -artifact_prefix=fuzz/key_findings/ \
	  $(FUZZ_DIR)/key_corpus fuzz/key_corpus

# Benchmarks, not tests: our program against a plain C program doing the same work (bench/run);
# the page's sizes and its time to the report's last line against a page that holds only the
# terminal widget; the DOS program's size.
bench: build bench-dos
	BUILD_DIR=$(BUILD_DIR) bench/run
	$(MAKE) bench-web
bench-web: build web-build
	node bench/web_page.mjs $(WEB_DIR)/protein-report.html
bench-dos: dos-build
	@echo "DOS program: $$(stat -c %s $(DOS_DIR)/PROTEIN.COM) bytes (at most 16384)"

# Debian packages for amd64, arm64 and armhf (package-deb needs no Windows or browser tool
# chain); the Windows zip with the page in it; the page under its version's name; the DOS zip.
# Each package's times are its commit's.
package-deb: build arm-build
	for dir in $(BUILD_DIR) $(ARM64_DIR) $(ARMHF_DIR); do (cd $$dir && cpack) || exit 1; done
package: package-deb windows-build web-build dos-package
	cd $(WINDOWS_DIR) && cpack
	cmake --build $(WEB_DIR) --target protein-report-versioned-page
dos-package: dos-build
	cd $(DOS_DIR) && cpack

# The packages made again, and once more from the same commit in a folder of their own: the
# same files, byte for byte.
reproducible: package
	JOBS=$(JOBS) packaging/reproducible $(BUILD_DIR) $(ARM64_DIR) $(ARMHF_DIR) $(WINDOWS_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) $(ARM64_DIR) $(ARMHF_DIR) \
	  $(WEB_DIR) $(DOS_DIR) $(RUN_DIR) build-reproducible
