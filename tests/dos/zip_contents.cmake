# The zip for DOS users as `make package` makes it: one folder PROTEIN with the program, the
# sample files under DOS's names, the note in code page 852 and the licence, both with CR LF
# line ends, and nothing else.
include(${CMAKE_CURRENT_LIST_DIR}/../support/zip_checks.cmake)
unpack_zip(protein-report-${VERSION}-dos)
require_entries(PROTEIN/AMINOSAV.TXT PROTEIN/BSA.TXT PROTEIN/LICENSE.TXT PROTEIN/OLVASSEL.TXT
                PROTEIN/PROTEIN.COM)
set(unpacked ${work}/PROTEIN)
require_same(${unpacked}/AMINOSAV.TXT ${SOURCE_DIR}/examples/aminosav.txt)
require_same(${unpacked}/BSA.TXT ${SOURCE_DIR}/examples/bsa.txt)
require_same(${unpacked}/PROTEIN.COM ${BUILD_DIR}/PROTEIN.COM)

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
