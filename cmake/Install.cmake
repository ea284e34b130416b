# `cmake --install` and `cpack -G DEB`: the game in bin/, its assets in share/skyhand/ (where the
# game looks for them beside its executable), a desktop entry, the icon and AppStream metadata in
# their standard places. Only the game is installed; tests, benchmarks and tools stay in the build.
include(GNUInstallDirs)

install(TARGETS skyhand RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/skyhand)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/net.skyhand.Skyhand.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/net.skyhand.Skyhand.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/skyhand.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)

set(CPACK_PACKAGE_NAME skyhand)
set(CPACK_PACKAGE_VENDOR "Skyhand")
set(CPACK_PACKAGE_CONTACT "Skyhand developers <skyhand@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Battle game: carry your heroes through the air into the fight")
set(CPACK_PACKAGE_INSTALL_DIRECTORY skyhand)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the executable links, found by dpkg-shlibdeps; the interface font is read by path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# Debug information stays in the build tree; the package carries the game only.
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
