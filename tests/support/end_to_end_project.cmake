# What the end-to-end tests of a cross-built program share: a project of their own, built for
# this machine from the program's build, which hands over its settings (each a string of the
# same name in the tests too). Each runs the program and looks at it from outside through the
# tests' support beneath.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
find_package(GTest REQUIRED)

#   protein_report_end_to_end_tests(NAME SETTINGS names... SOURCES files...)
function(protein_report_end_to_end_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 tests "" "" "SETTINGS;SOURCES")
  set(definitions)
  foreach(setting PROTEIN_REPORT_SOURCE_DIR ${tests_SETTINGS})
    if(NOT DEFINED ${setting})
      message(FATAL_ERROR "${setting} is not set: this project is built from the program's build")
    endif()
    list(APPEND definitions ${setting}="${${setting}}")
  endforeach()
  set(source ${PROTEIN_REPORT_SOURCE_DIR})
  add_executable(${name}
    ${source}/src/platform/pc_console/character_width.cc
    ${source}/tests/support/child_process.cc
    ${source}/tests/support/process_state.cc
    ${source}/tests/support/sample_files.cc
    ${source}/tests/support/sample_report.cc
    ${source}/tests/support/screen_text.cc
    ${source}/tests/support/terminal_emulator.cc
    ${source}/tests/support/test_directory.cc
    ${tests_SOURCES}
  )
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic)
  target_include_directories(${name} PRIVATE ${source}/src ${source}/tests)
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main util)
  target_compile_definitions(${name} PRIVATE ${definitions})
endfunction()
