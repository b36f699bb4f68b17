# The browser build's product: one HTML file, build-web/protein-report.html,
# that holds the page, the terminal widget, the program's JavaScript and
# WebAssembly, and the sample files, and works opened from the disk as well
# as from a web server.

# The program as a module that the page instantiates afresh for each run,
# from the WebAssembly that the page compiles once. It needs none of the
# runtime's own file system or console: the page is both.
target_link_options(protein-report PRIVATE
  -sMODULARIZE=1
  -sEXPORT_NAME=createProteinReport
  -sENVIRONMENT=web
  -sFILESYSTEM=0
  -sDYNAMIC_EXECUTION=0
  -sTOTAL_STACK=65536
  -sINITIAL_MEMORY=1048576
  "-sINCOMING_MODULE_JS_API=[instantiateWasm]")

find_program(PROTEIN_REPORT_NODE node REQUIRED)
set(PROTEIN_REPORT_XTERM ${PROJECT_SOURCE_DIR}/node_modules/@xterm/xterm)
if(NOT EXISTS ${PROTEIN_REPORT_XTERM}/package.json)
  message(FATAL_ERROR "xterm.js is missing: run `npm ci` in ${PROJECT_SOURCE_DIR}")
endif()

set(PROTEIN_REPORT_PAGE ${CMAKE_BINARY_DIR}/protein-report.html)
add_custom_command(
  OUTPUT ${PROTEIN_REPORT_PAGE}
  COMMAND ${PROTEIN_REPORT_NODE} ${PROJECT_SOURCE_DIR}/web/build_page.mjs
          --program=$<TARGET_FILE:protein-report> --output=${PROTEIN_REPORT_PAGE}
  DEPENDS protein-report
          ${PROJECT_SOURCE_DIR}/web/build_page.mjs
          ${PROJECT_SOURCE_DIR}/web/xterm_script.mjs
          ${PROJECT_SOURCE_DIR}/web/protein-report.html
          ${PROJECT_SOURCE_DIR}/web/page.css
          ${PROJECT_SOURCE_DIR}/web/page.js
          ${PROJECT_SOURCE_DIR}/web/terminal_view.js
          ${PROJECT_SOURCE_DIR}/web/input_file_check.js
          ${PROJECT_SOURCE_DIR}/examples/aminosav.txt
          ${PROJECT_SOURCE_DIR}/examples/bsa.txt
          ${PROJECT_SOURCE_DIR}/src/platform/pc_console/character_width.cc
          ${PROJECT_SOURCE_DIR}/src/platform/pc_console/code_page_852.h
          ${PROTEIN_REPORT_XTERM}/package.json
  COMMENT "The page: protein-report.html"
  VERBATIM)
# xterm.js's licence, which travels with the page in the packages too (it is in the page).
set(PROTEIN_REPORT_XTERM_LICENSE ${CMAKE_BINARY_DIR}/xterm.js-LICENSE.txt)
add_custom_command(
  OUTPUT ${PROTEIN_REPORT_XTERM_LICENSE}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROTEIN_REPORT_XTERM}/LICENSE ${PROTEIN_REPORT_XTERM_LICENSE}
  DEPENDS ${PROTEIN_REPORT_XTERM}/LICENSE
  VERBATIM)
add_custom_target(protein-report-page ALL
                  DEPENDS ${PROTEIN_REPORT_PAGE} ${PROTEIN_REPORT_XTERM_LICENSE})
