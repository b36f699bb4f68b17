# Run by cpack as it stages a Debian package, and by no `cmake --install`: what belongs to the
# package alone, lintian's overrides for the program.
file(INSTALL ${CPACK_PROTEIN_REPORT_LINTIAN_OVERRIDES}
     DESTINATION /usr/share/lintian/overrides RENAME protein-report
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
