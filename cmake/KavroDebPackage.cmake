# The Debian package of the game (scripts/package-linux.sh): kavro, kavro-web and kavro-batch in
# /usr/bin, the menu entry and its icon, their manual pages, the copyright and changelog Debian
# asks for. Its
# dependencies on the shared libraries (WebKitGTK, GTK, zstd, xxHash, the C++ runtime) are read
# from the programs by dpkg-shlibdeps, so they follow whatever the programs link.
include_guard(GLOBAL)
include(GNUInstallDirs)

set(kavro_packaging_dir ${PROJECT_SOURCE_DIR}/packaging/linux)
set(kavro_package_docs ${PROJECT_BINARY_DIR}/packaging)
set(kavro_manual_pages ${kavro_package_docs}/man/kavro.1.gz ${kavro_package_docs}/man/kavro-web.1.gz
    ${kavro_package_docs}/man/kavro-batch.1.gz)
add_custom_command(
  OUTPUT ${kavro_package_docs}/copyright ${kavro_package_docs}/changelog.gz ${kavro_manual_pages}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kavro_package_docs}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${kavro_package_docs}
          -P ${kavro_packaging_dir}/assemble.cmake
  DEPENDS ${kavro_packaging_dir}/assemble.cmake ${kavro_packaging_dir}/copyright-header
          ${kavro_packaging_dir}/changelog ${kavro_packaging_dir}/man/kavro.1 ${kavro_packaging_dir}/man/kavro-web.1
          ${kavro_packaging_dir}/man/kavro-batch.1 ${KAVRO_FRONTEND_TARGET}
  COMMENT "Writing the Debian package's copyright, changelog and manual pages"
  VERBATIM)
add_custom_target(kavro_package_docs
  DEPENDS ${kavro_package_docs}/copyright ${kavro_package_docs}/changelog.gz ${kavro_manual_pages})

# Installing builds nothing: scripts/package-linux.sh builds the programs and documents first, so a
# tree configured with the tests never builds them for a package.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
install(TARGETS kavro kavro-web kavro-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${kavro_packaging_dir}/kavro.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/shell/windows/kavro-icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME kavro.svg)
install(FILES ${kavro_package_docs}/copyright ${kavro_package_docs}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kavro)
install(FILES ${kavro_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavro)
set(CPACK_PACKAGE_VENDOR "Kavro developers")
set(CPACK_PACKAGE_CONTACT "Kavro developers <kavro@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "business simulation: run a manufacturing company")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Kavro is a business simulation. You run a manufacturing company and decide each\n"
    "month on prices, staff, machines, warehouses, investments and loans, while a\n"
    "market of a million simulated customers rates every offer and buys.\n"
    "\n"
    "The package holds the game in its own window (kavro), the same game served\n"
    "to a browser on this computer only (kavro-web) and whole games run from the\n"
    "command line (kavro-batch).")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kavro)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Not "games": Debian keeps that section's programs in /usr/games, and the game's programs are in
# /usr/bin beside each other, where the shells and the manual pages name them.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_SOURCE_DIR}/dist)
include(CPack)
