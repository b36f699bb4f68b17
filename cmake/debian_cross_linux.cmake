# What the toolchain files of Debian's Linux cross compilers share: the
# compilers of the triple PROTEIN_REPORT_TRIPLE, the target's root that they
# and qemu find its libraries in, and qemu's user-mode emulator
# PROTEIN_REPORT_QEMU (its command, with its options) to run what they build.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${PROTEIN_REPORT_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PROTEIN_REPORT_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${PROTEIN_REPORT_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests run the built programs under qemu, which finds the target's dynamic
# loader and libraries in the cross compiler's root.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROTEIN_REPORT_QEMU};-L;/usr/${PROTEIN_REPORT_TRIPLE})
