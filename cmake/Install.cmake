# `cmake --install`, `cpack -G DEB` and the `uninstall` target.
#
# Where things go (a game's place in Debian's layout, so the read-only game never shares a folder
# with the player's data in $XDG_DATA_HOME/skyhand, whatever the prefix):
#   games/skyhand or bin/skyhand   the executable: games/ under /usr and /usr/local (both on Debian's
#                                  PATH), bin/ under any other prefix such as ~/.local, chosen when
#                                  installing, so one build serves both
#   share/games/skyhand/           the assets (the game looks there, beside its executable)
#   share/man/man6/skyhand.6.gz    the manual page, made from `skyhand --help` at build time
#   share/doc/skyhand/             copyright and changelog
#   share/applications, metainfo, icons: the desktop entry, AppStream metadata and the icon
# Only the game is installed; tests, benchmarks and tools stay in the build.
include(GNUInstallDirs)

set(SKYHAND_MAINTAINER "Skyhand developers <developers@skyhand.net>"
    CACHE STRING "The package's maintainer, as Debian's control file writes it")
set(SKYHAND_ASSETS_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/games/skyhand)

# Chosen at install time: cpack installs under /usr, `cmake --install --prefix DIR` under DIR.
install(CODE [[
  if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    set(SKYHAND_BINDIR games)
  else()
    set(SKYHAND_BINDIR bin)
  endif()
]])
install(TARGETS skyhand RUNTIME DESTINATION "\${SKYHAND_BINDIR}")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${SKYHAND_ASSETS_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/net.skyhand.Skyhand.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/net.skyhand.Skyhand.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/skyhand.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skyhand)

# The manual page and the changelog, compressed without a time stamp so a rebuild is the same.
find_program(SKYHAND_HELP2MAN help2man)
find_program(SKYHAND_GZIP gzip REQUIRED)
set(man_page ${CMAKE_CURRENT_BINARY_DIR}/skyhand.6.gz)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND ${SKYHAND_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")
set(package_docs ${changelog})
if(SKYHAND_HELP2MAN)
  add_custom_command(
    OUTPUT ${man_page}
    COMMAND ${SKYHAND_HELP2MAN} --no-info --section=6 --source=Skyhand
            "--name=lift heroes, carry them through the air and drop them into the fight"
            --include=${PROJECT_SOURCE_DIR}/packaging/skyhand.h2m
            --output=${CMAKE_CURRENT_BINARY_DIR}/skyhand.6 $<TARGET_FILE:skyhand>
    COMMAND ${SKYHAND_GZIP} -9 -n -f ${CMAKE_CURRENT_BINARY_DIR}/skyhand.6
    DEPENDS skyhand ${PROJECT_SOURCE_DIR}/packaging/skyhand.h2m
    COMMENT "Writing the manual page from skyhand --help")
  list(APPEND package_docs ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "help2man not found: the manual page is not built (apt-get install help2man)")
endif()
add_custom_target(skyhand_package_docs ALL DEPENDS ${package_docs})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/skyhand)

# `cmake --build <dir> --target uninstall`: removes what the last install wrote (its manifest) and
# then the folders it leaves empty, never the prefix itself.
add_custom_target(
  uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -P
          ${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake
  COMMENT "Removing the installed game")

set(CPACK_PACKAGE_NAME skyhand)
set(CPACK_PACKAGE_VENDOR "Skyhand")
set(CPACK_PACKAGE_CONTACT "${SKYHAND_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SKYHAND_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "battle game: carry your heroes through the air into the fight")
# Debian's control file takes the extended description from this file, one space before each line.
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://skyhand.net/")
set(CPACK_PACKAGE_INSTALL_DIRECTORY skyhand)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links, found by dpkg-shlibdeps; the interface font is read by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Debug information stays in the build tree; the package carries the game only.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
