# Cross-builds the Linux program for 64-bit ARM (Debian's arm64: Raspberry Pi
# OS 64-bit, ARM servers) with Debian's cross compiler (the package
# g++-aarch64-linux-gnu), and runs what it builds under qemu's user-mode
# emulation (the package qemu-user):
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PROTEIN_REPORT_TRIPLE aarch64-linux-gnu)
set(PROTEIN_REPORT_QEMU qemu-aarch64)
set(PROTEIN_REPORT_DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
