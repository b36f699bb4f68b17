# Cross-builds the Linux program for 32-bit ARM with hard float (Debian's
# armhf: Raspberry Pi OS 32-bit, ARM boards) with Debian's cross compiler (the
# package g++-arm-linux-gnueabihf), and runs what it builds under qemu's
# user-mode emulation (the package qemu-user):
#
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=cmake/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(PROTEIN_REPORT_TRIPLE arm-linux-gnueabihf)
set(PROTEIN_REPORT_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_linux.cmake)
