# Read by cpack as it makes the packages: the Debian package's dependencies,
# from the program as it was linked. A program linked whole needs none; one
# that has the C library shared needs Debian's C library (libc6) at the newest
# version of it whose symbols the program takes.
if(CPACK_GENERATOR STREQUAL "DEB")
  execute_process(COMMAND ${CPACK_PROTEIN_REPORT_OBJDUMP} -p ${CPACK_PROTEIN_REPORT_PROGRAM}
                  OUTPUT_VARIABLE headers RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot read the program's headers: ${CPACK_PROTEIN_REPORT_PROGRAM}")
  endif()
  string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "^NEEDED +" "" library "${entry}")
    if(NOT library MATCHES "^(libc\\.so\\.6|libm\\.so\\.6|ld-linux[-a-z0-9_]*\\.so\\.[0-9]+)$")
      message(FATAL_ERROR "the program needs ${library}, which no dependency here provides")
    endif()
  endforeach()
  if(needed)
    string(REGEX MATCHALL "GLIBC_[0-9]+(\\.[0-9]+)+" versions "${headers}")
    set(newest 0)
    foreach(version IN LISTS versions)
      string(REPLACE "GLIBC_" "" number ${version})
      if(number VERSION_GREATER newest)
        set(newest ${number})
      endif()
    endforeach()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
  endif()
endif()
