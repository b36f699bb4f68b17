# Builds the MS-DOS program, a .COM for a 386 or later in real mode, with Debian's clang and
# ld.lld, and runs its tests under DOSBox:
#
#   cmake -S . -B build-dos -DCMAKE_TOOLCHAIN_FILE=cmake/i386-dos.cmake
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(PROTEIN_REPORT_PLATFORM dos CACHE STRING "")

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
# The compiler checks link a program: a static library is all they can build here.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# 16-bit code for the 386 itself (later processors' instructions such as CMOV hang on it),
# without the hosted runtime's exceptions, type information, unwind tables and guards.
set(PROTEIN_REPORT_DOS_FLAGS
    "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables \
-fno-unwind-tables -fno-pic -fno-stack-protector -fno-threadsafe-statics -ffunction-sections \
-fdata-sections")
# The C++ library's headers of the host, of which the program uses only compile-time parts;
# glibc's features.h asks for a 32-bit stubs header, which a folder of the build provides empty.
set(PROTEIN_REPORT_DOS_INCLUDES
    "-nostdinc++ -isystem /usr/include/c++/12 -isystem /usr/include/x86_64-linux-gnu/c++/12 \
-isystem /usr/include/x86_64-linux-gnu -isystem ${CMAKE_BINARY_DIR}/dos-include")
file(WRITE ${CMAKE_BINARY_DIR}/dos-include/gnu/stubs-32.h "")
set(CMAKE_CXX_FLAGS_INIT "${PROTEIN_REPORT_DOS_FLAGS} ${PROTEIN_REPORT_DOS_INCLUDES}")
set(CMAKE_C_FLAGS_INIT "${PROTEIN_REPORT_DOS_FLAGS}")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wno-unused-command-line-argument -fuse-ld=lld -nostdlib -static -Wl,--gc-sections")

# The unit tests run on the host (its own build); the DOS build's tests are its own.
set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
