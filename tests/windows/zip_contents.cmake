# The zip for Windows users as `make package` makes it: the program with the sample files beside
# it, the note for Windows users in UTF-8 with a byte order mark and the licence, the browser
# build's page with xterm.js's licence once `make web` has built them, every text with CR LF
# line ends, and nothing else; the program's version resource names the product and its
# version.

set(zip_settings RC_COMPILER)
include(${CMAKE_CURRENT_LIST_DIR}/../support/zip_checks.cmake)
set(folder protein-report-${VERSION}-win64)
unpack_zip(${folder})
set(expected ${folder}/LICENSE.txt ${folder}/OLVASSEL.txt ${folder}/aminosav.txt ${folder}/bsa.txt
             ${folder}/protein-report.exe)
set(texts OLVASSEL.txt LICENSE.txt)
if(${folder}/protein-report.html IN_LIST entries)
  list(APPEND expected ${folder}/protein-report.html ${folder}/xterm.js-LICENSE.txt)
  list(APPEND texts xterm.js-LICENSE.txt)
endif()
require_entries(${expected})
set(unpacked ${work}/${folder})
require_same(${unpacked}/aminosav.txt ${SOURCE_DIR}/examples/aminosav.txt)
require_same(${unpacked}/bsa.txt ${SOURCE_DIR}/examples/bsa.txt)

# Text for Windows' editors: CR LF alone; the note in UTF-8, which its byte order mark says.
foreach(text IN LISTS texts)
  require_crlf_text(${unpacked}/${text})
endforeach()
file(READ ${unpacked}/OLVASSEL.txt mark LIMIT 3 HEX)
if(NOT mark STREQUAL "efbbbf")
  message(FATAL_ERROR "OLVASSEL.txt begins with ${mark}, not UTF-8's byte order mark")
endif()

# The version resource of the program in the zip.
execute_process(COMMAND ${RC_COMPILER} -i ${unpacked}/protein-report.exe -O rc
                OUTPUT_VARIABLE resources RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "no resources in the program: ${errors}")
endif()
string(REPLACE "." "," numbers ${VERSION})
string(REPLACE "," ", " numbers ${numbers})
foreach(line "FILEVERSION ${numbers}, 0" "PRODUCTVERSION ${numbers}, 0"
             "VALUE \"ProductName\", \"protein-report\""
             "VALUE \"FileVersion\", \"${VERSION}\"" "VALUE \"ProductVersion\", \"${VERSION}\""
             "VALUE \"FileDescription\", \"Report on a protein from its amino acids\"")
  string(FIND "${resources}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the version resource lacks ${line}:\n${resources}")
  endif()
endforeach()
file(REMOVE_RECURSE ${work})
