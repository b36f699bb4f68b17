# The zip for DOS users as `make package` makes it: one folder PROTEIN with the program, the
# sample files under DOS's names, the note in code page 852 and the licence, both with CR LF
# line ends, and nothing else.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -P zip_contents.cmake

cmake_minimum_required(VERSION 3.25)

foreach(setting BUILD_DIR SOURCE_DIR VERSION)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "${setting} is not set")
  endif()
endforeach()

include(${SOURCE_DIR}/tests/support/zip_checks.cmake)
set(work ${BUILD_DIR}/zip-contents)
make_package(${BUILD_DIR} ${work})
set(zip ${work}/protein-report-${VERSION}-dos.zip)
zip_entries(${zip} entries)
set(expected PROTEIN/AMINOSAV.TXT PROTEIN/BSA.TXT PROTEIN/LICENSE.TXT PROTEIN/OLVASSEL.TXT
             PROTEIN/PROTEIN.COM)
if(NOT entries STREQUAL expected)
  message(FATAL_ERROR "the zip holds\n  ${entries}\ninstead of\n  ${expected}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${work})
set(unpacked ${work}/PROTEIN)

foreach(pair AMINOSAV.TXT:examples/aminosav.txt BSA.TXT:examples/bsa.txt
             PROTEIN.COM:${BUILD_DIR}/PROTEIN.COM)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 original)
  if(NOT IS_ABSOLUTE ${original})
    set(original ${SOURCE_DIR}/${original})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${unpacked}/${name} ${original}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} in the zip differs from ${original}")
  endif()
endforeach()

# Text for DOS's editors: CR LF alone.
foreach(text OLVASSEL.TXT LICENSE.TXT)
  require_crlf_text(${unpacked}/${text})
endforeach()
# The note's accented letters as code page 852 bytes: "Indítás" (í A1h, á A0h), not UTF-8's.
file(READ ${unpacked}/OLVASSEL.TXT note HEX)
if(NOT note MATCHES "496e64a174a073")
  message(FATAL_ERROR "OLVASSEL.TXT lacks \"Indítás\" in code page 852")
endif()
file(REMOVE_RECURSE ${work})
