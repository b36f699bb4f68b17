# Read by cpack as it makes a Debian package: the package depends on nothing, as its program is
# linked whole and needs no library of the system, so that it installs and runs on a system of
# any age. A program that needs one (a build with the sanitizers) is not packed.
execute_process(COMMAND ${CPACK_PROTEIN_REPORT_OBJDUMP} -p ${CPACK_PROTEIN_REPORT_PROGRAM}
                OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read the program's headers: ${CPACK_PROTEIN_REPORT_PROGRAM}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
if(needed)
  string(REGEX REPLACE "NEEDED +" "" needed "${needed}")
  message(FATAL_ERROR "the program needs shared libraries (${needed}): the package is for a "
                      "program linked whole")
endif()
