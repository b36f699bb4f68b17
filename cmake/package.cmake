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
# The packages' times, and a Debian package's dependencies.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/package_config.cmake)
set(CPACK_PROTEIN_REPORT_SOURCE_DIR ${PROJECT_SOURCE_DIR})

if(PROTEIN_REPORT_DOS)
  include(${CMAKE_CURRENT_LIST_DIR}/dos_package.cmake)
  return()
endif()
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
  # The browser build's page beside the program, with xterm.js's licence in CR LF lines as
  # the zip's other texts, once `make web` has built them.
  set(PROTEIN_REPORT_WEB_DIR ${PROJECT_SOURCE_DIR}/build-web CACHE PATH
      "The browser build, whose page the zip takes")
  install(FILES ${PROTEIN_REPORT_WEB_DIR}/protein-report.html DESTINATION . OPTIONAL)
  install(CODE "set(protein_report_xterm_license \"${PROTEIN_REPORT_WEB_DIR}/xterm.js-LICENSE.txt\")")
  install(CODE [[
    if(EXISTS ${protein_report_xterm_license})
      file(READ ${protein_report_xterm_license} text)
      string(REPLACE "\r\n" "\n" text "${text}")
      string(REPLACE "\n" "\r\n" text "${text}")
      file(WRITE "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/xterm.js-LICENSE.txt" "${text}")
    endif()]])
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # What the program needs of the system, read from it when the package is made.
  set(CPACK_PROTEIN_REPORT_PROGRAM ${CMAKE_BINARY_DIR}/protein-report)
  set(CPACK_PROTEIN_REPORT_OBJDUMP ${CMAKE_OBJDUMP})
  # Debian's names of the architectures that the cross builds make programs for.
  if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "arm")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
  endif()
  set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

  # The package's version is the changelog's latest one: the two must agree.
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog PROTEIN_REPORT_CHANGELOG_TOP
       LIMIT_COUNT 1)
  if(NOT PROTEIN_REPORT_CHANGELOG_TOP MATCHES "^protein-report \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog does not begin with version "
                        "${PROJECT_VERSION}: ${PROTEIN_REPORT_CHANGELOG_TOP}")
  endif()

  # The manual page and the changelog compressed as Debian installs them: at
  # the highest level, without the file's name and time, so that every build
  # gives the same bytes.
  set(PROTEIN_REPORT_COMPRESSED_DOCUMENTS)
  foreach(document man/protein-report.1 packaging/debian/changelog)
    get_filename_component(name ${document} NAME)
    set(compressed ${CMAKE_BINARY_DIR}/documents/${name}.gz)
    add_custom_command(
      OUTPUT ${compressed}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/documents
      COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${PROJECT_SOURCE_DIR}/${document} ${compressed}
      DEPENDS ${PROJECT_SOURCE_DIR}/${document}
      VERBATIM)
    list(APPEND PROTEIN_REPORT_COMPRESSED_DOCUMENTS ${compressed})
  endforeach()
  add_custom_target(protein-report-documents ALL DEPENDS ${PROTEIN_REPORT_COMPRESSED_DOCUMENTS})

  install(FILES ${CMAKE_BINARY_DIR}/documents/protein-report.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES cmake/copyright ${CMAKE_BINARY_DIR}/documents/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The sample files, to try the program on.
  install(FILES examples/aminosav.txt examples/bsa.txt DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
  # What lintian says of a program linked whole that is not so, with the reason: in the
  # package alone.
  if(PROTEIN_REPORT_LINKS_STATIC_PIE)
    set(PROTEIN_REPORT_LINTIAN_TAG shared-library-lacks-prerequisites)
    set(PROTEIN_REPORT_LINTIAN_REASON "A static PIE has the ELF type of a shared library, but it \
is linked whole and needs no library: there is no dependency to find.")
  else()
    set(PROTEIN_REPORT_LINTIAN_TAG statically-linked-binary)
    set(PROTEIN_REPORT_LINTIAN_REASON "Linked whole on purpose, so that it needs no C library \
of the system and runs on every board and system of its architecture.")
  endif()
  set(CPACK_PROTEIN_REPORT_LINTIAN_OVERRIDES ${CMAKE_BINARY_DIR}/lintian-overrides)
  configure_file(packaging/debian/lintian-overrides.in ${CPACK_PROTEIN_REPORT_LINTIAN_OVERRIDES}
                 @ONLY)
  set(CPACK_INSTALL_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_package_files.cmake)
endif()

include(CPack)
