# The MS-DOS program, PROTEIN.COM: the linked image itself, loaded at offset 100h of one
# segment that holds its code, data and stack; and its tests under DOSBox.
set(PROTEIN_REPORT_DOS_LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/src/platform/dos/dos_image.ld)
add_executable(protein-report src/main.cc)
target_link_libraries(protein-report PRIVATE protein-report-program protein-report-dos)
set_target_properties(protein-report PROPERTIES OUTPUT_NAME PROTEIN SUFFIX .COM
                      LINK_DEPENDS ${PROTEIN_REPORT_DOS_LINKER_SCRIPT})
target_link_options(protein-report PRIVATE -Wl,-T,${PROTEIN_REPORT_DOS_LINKER_SCRIPT}
                    -Wl,--oformat=binary)
# A .COM holds at most 64 KB less its first 256 bytes; this one is to stay within 16 KB.
set(PROTEIN_REPORT_DOS_LARGEST 16384)
add_custom_command(TARGET protein-report POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:protein-report>
          -DLARGEST=${PROTEIN_REPORT_DOS_LARGEST} -P ${PROJECT_SOURCE_DIR}/cmake/dos_size.cmake
  VERBATIM)

# Its tests, under DOSBox.
enable_testing()
add_subdirectory(tests/dos)
