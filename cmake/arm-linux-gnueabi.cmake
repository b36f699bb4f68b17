# Cross-builds the Linux program for every 32-bit ARM (Debian's armhf, and older boards: the
# Raspberry Pi 1 and Zero, ARMv6, as well as ARMv7 and later) with Debian's cross compiler for
# armel (the package g++-arm-linux-gnueabi), and runs what it builds under qemu's user-mode
# emulation of an ARMv6 processor, the Raspberry Pi 1's ARM1176 (the package qemu-user):
#
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabi.cmake
#
# ARMv6 code in the ARM instruction set, with no floating point unit assumed; the program is
# linked whole, so that it needs no C library of the system and runs on a system of any age.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(PROTEIN_REPORT_TRIPLE arm-linux-gnueabi)
set(PROTEIN_REPORT_QEMU qemu-arm -cpu arm1176)
set(PROTEIN_REPORT_DEBIAN_ARCHITECTURE armhf)
set(CMAKE_C_FLAGS_INIT "-march=armv6 -marm")
set(CMAKE_CXX_FLAGS_INIT "-march=armv6 -marm")
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
