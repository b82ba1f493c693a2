# The Debian package: `cpack -G DEB` in the build folder makes
# qmx5_<version>_<arch>.deb. Its dependencies come from the shared libraries
# the programs link (dpkg-shlibdeps); the Qt platform and multimedia plugins
# come with those libraries' packages.
set(QMX5_MAINTAINER "QMX5 developers <qmx5@example.org>")

# Files Debian wants in every package's documentation folder.
configure_file(${CMAKE_SOURCE_DIR}/data/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/debian/changelog.gz
  COMMAND gzip -9nf -k ${CMAKE_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog VERBATIM)
add_custom_target(qmx5_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/debian/changelog.gz ${CMAKE_SOURCE_DIR}/data/debian/copyright
  DESTINATION ${QMX5_DOCDIR})

set(CPACK_PACKAGE_NAME qmx5)
set(CPACK_PACKAGE_VENDOR "QMX5 developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop tool for the Q-MX5 infrared learning board")
set(CPACK_PACKAGE_DESCRIPTION
  "QMX5 learns remote-control codes with the Q-MX5 infrared learning and\n"
  "transmitting board over its USB serial port, keeps them in a 250-row\n"
  "learning table, writes the table into the board, fires test transmissions,\n"
  "edits codes, shows and prints waveforms and updates the board's firmware.\n"
  "The window speaks Japanese.\n"
  "\n"
  "The package also holds qmx5ctl (the same learning, table writing and\n"
  "firmware update from the command line), qmx5-sim (a board simulator on a\n"
  "pseudo-terminal) and zqmSetupMenu (the install menu of the distribution\n"
  "medium).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${QMX5_MAINTAINER}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QMX5_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs speak Japanese with these; without them they stay English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

include(CPack)
