# `make package`: a Debian package of the POSIX build, a zip of the Windows build, the
# browser build's page.
set(CPACK_PACKAGE_NAME protein-report)
set(CPACK_PACKAGE_VENDOR "the protein-report developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "report on a protein from its amino acids")
set(CPACK_PACKAGE_DESCRIPTION
  "protein-report reads a table of the 20 amino acids (aminosav.txt) and a\n\
protein's sequence (bsa.txt) from the current directory and shows four\n\
report sections: the amino acids by mass, the protein's sum formula, its\n\
longest fragment after cutting, and its cysteines before the first cut.\n\
Its texts are Hungarian; its files are DOS code page 852 text.")
set(CPACK_PACKAGE_CONTACT "the protein-report developers <maintainers@users.noreply.c-seed-e48a1c46.example>")
set(CPACK_STRIP_FILES ON)

if(EMSCRIPTEN)
  # The browser build's product is its page, kept under its version's name.
  add_custom_target(protein-report-versioned-page
    COMMAND ${CMAKE_COMMAND} -E copy ${PROTEIN_REPORT_PAGE}
            ${CMAKE_BINARY_DIR}/protein-report-${PROJECT_VERSION}.html
    DEPENDS protein-report-page
    VERBATIM)
elseif(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win64)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
  # The browser build's page beside the program, with xterm.js's licence, once `make web`
  # has built them.
  set(PROTEIN_REPORT_WEB_DIR ${PROJECT_SOURCE_DIR}/build-web CACHE PATH
      "The browser build, whose page the zip takes")
  install(FILES ${PROTEIN_REPORT_WEB_DIR}/protein-report.html
                ${PROTEIN_REPORT_WEB_DIR}/xterm.js-LICENSE.txt
          DESTINATION . OPTIONAL)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Linked whole: the program needs no library of the system.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "")
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

include(CPack)
