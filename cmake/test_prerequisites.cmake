# What the tests need of the build machine beyond what the program's build needs, each named
# with the Debian package that brings it: configuring the tests stops with the whole list when
# any is missing, before anything is built.
set(protein_report_missing)
if(CMAKE_CROSSCOMPILING)
  # Built with the cross compiler from its source.
  if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
    list(APPEND protein_report_missing googletest)
  endif()
else()
  find_package(GTest)
  if(NOT GTest_FOUND)
    list(APPEND protein_report_missing libgtest-dev)
  endif()
  # The tests of the terminal's character set make a locale of their own with localedef, hu_HU
  # in ISO-8859-2, from the locales' sources.
  if(NOT EXISTS /usr/share/i18n/locales/hu_HU OR NOT EXISTS /usr/share/i18n/charmaps/ISO-8859-2.gz)
    list(APPEND protein_report_missing locales)
  endif()
endif()
if(protein_report_missing)
  list(JOIN protein_report_missing " " packages)
  message(FATAL_ERROR "The tests need Debian's packages ${packages}, which are missing here:\n"
                      "  apt-get install --no-install-recommends ${packages}\n"
                      "`make run`, or -DBUILD_TESTING=OFF, builds the program alone without them.")
endif()
