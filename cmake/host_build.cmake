# A cross build for Linux holds a build of this project for the build machine,
# `host/`: whatever must run on the build machine comes from there. That is the
# generator of the character set tables, which runs during the build, and the
# end-to-end tests, which start the target's program under its emulator and
# look at it from outside as on the build machine's own program.
include(ExternalProject)

set(PROTEIN_REPORT_HOST_BUILD_DIR ${CMAKE_BINARY_DIR}/host)
# The generators' place in the host build.
set(PROTEIN_REPORT_HOST_TOOLS_DIR ${PROTEIN_REPORT_HOST_BUILD_DIR}/tools)

set(PROTEIN_REPORT_HOST_TARGETS generate-iconv-character-sets)
set(PROTEIN_REPORT_HOST_ARGUMENTS -DCMAKE_BUILD_TYPE=Release)
if(BUILD_TESTING AND CMAKE_CROSSCOMPILING_EMULATOR)
  # The end-to-end tests start the target's program by the emulator's command,
  # its program found on this machine's PATH now: they pass on only PATH and
  # the locale.
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 emulator_name)
  find_program(PROTEIN_REPORT_EMULATOR_PROGRAM ${emulator_name} REQUIRED NO_CMAKE_FIND_ROOT_PATH)
  set(emulator ${CMAKE_CROSSCOMPILING_EMULATOR})
  list(REMOVE_AT emulator 0)
  list(PREPEND emulator ${PROTEIN_REPORT_EMULATOR_PROGRAM})
  list(JOIN emulator "|" emulator)
  list(APPEND PROTEIN_REPORT_HOST_TARGETS protein-report-end-to-end-tests)
  # The program by its path: the host build comes before it, as the generators must.
  list(APPEND PROTEIN_REPORT_HOST_ARGUMENTS -DBUILD_TESTING=ON
       -DPROTEIN_REPORT_PROGRAM_UNDER_TEST=${CMAKE_BINARY_DIR}/protein-report
       -DPROTEIN_REPORT_PROGRAM_EMULATOR=${emulator})
else()
  list(APPEND PROTEIN_REPORT_HOST_ARGUMENTS -DBUILD_TESTING=OFF)
endif()

# Only the targets that the cross build takes; with make, under the jobs of
# the make that builds the cross build.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(PROTEIN_REPORT_HOST_BUILD_COMMAND $(MAKE) ${PROTEIN_REPORT_HOST_TARGETS})
else()
  set(PROTEIN_REPORT_HOST_BUILD_COMMAND
      ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${PROTEIN_REPORT_HOST_TARGETS})
endif()

# The host's own compiler: the cross build's toolchain file is not passed on.
ExternalProject_Add(protein-report-host
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROTEIN_REPORT_HOST_BUILD_DIR}
  LIST_SEPARATOR |
  CMAKE_ARGS ${PROTEIN_REPORT_HOST_ARGUMENTS}
  BUILD_COMMAND ${PROTEIN_REPORT_HOST_BUILD_COMMAND}
  BUILD_BYPRODUCTS ${PROTEIN_REPORT_HOST_TOOLS_DIR}/generate-iconv-character-sets
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
