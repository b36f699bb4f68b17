# `make package` for the DOS build: a zip with one folder of an 8.3 name, PROTEIN, holding the
# program, the sample files beside it under DOS's names, so that PROTEIN shows the sample's
# report, a note in Hungarian in code page 852 and the licence, both with CR LF line ends.
set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME dos)
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES OFF)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.TXT @ONLY NEWLINE_STYLE CRLF)
install(PROGRAMS $<TARGET_FILE:protein-report> DESTINATION PROTEIN)
install(FILES ${PROJECT_SOURCE_DIR}/examples/aminosav.txt DESTINATION PROTEIN RENAME AMINOSAV.TXT)
install(FILES ${PROJECT_SOURCE_DIR}/examples/bsa.txt DESTINATION PROTEIN RENAME BSA.TXT)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/dos/OLVASSEL.TXT ${CMAKE_BINARY_DIR}/LICENSE.TXT
        DESTINATION PROTEIN)
include(CPack)
