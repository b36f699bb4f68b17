# `make package`: what every platform's package shares, which each platform's folder includes
# before it says what is its own and includes CPack.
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

