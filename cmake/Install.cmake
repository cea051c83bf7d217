# What `cmake --install` puts under the prefix (folders from InstallDirs.cmake), with the desktop
# entry, icon and AppStream metainfo where desktops look for them.
install(PROGRAMS $<TARGET_FILE:dominoes> DESTINATION ${DOMINOES_INSTALL_BINDIR} RENAME tarquel-dominoes)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${DOMINOES_INSTALL_DATADIR}/content)
install(DIRECTORY ${DOMINOES_SOUND_DIR}/ DESTINATION ${DOMINOES_INSTALL_DATADIR}/sounds FILES_MATCHING PATTERN "*.wav")
# The game ships the font files it draws with, so it looks the same wherever it is installed.
install(FILES ${DOMINOES_FONT_REGULAR} ${DOMINOES_FONT_BOLD} DESTINATION ${DOMINOES_INSTALL_DATADIR}/fonts)
install(FILES /usr/share/doc/fonts-dejavu-core/copyright DESTINATION ${DOMINOES_INSTALL_DATADIR}/fonts
        RENAME COPYING.DejaVu OPTIONAL)
if(DOMINOES_FONT_DISPLAY)
  install(FILES ${DOMINOES_FONT_DISPLAY} DESTINATION ${DOMINOES_INSTALL_DATADIR}/fonts)
  install(FILES /usr/share/doc/fonts-comfortaa/copyright DESTINATION ${DOMINOES_INSTALL_DATADIR}/fonts
          RENAME COPYING.Comfortaa OPTIONAL)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/dist/${DOMINOES_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/dist/${DOMINOES_APP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
configure_file(${PROJECT_SOURCE_DIR}/dist/${DOMINOES_APP_ID}.metainfo.xml
               ${CMAKE_BINARY_DIR}/dist/${DOMINOES_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/${DOMINOES_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# A .deb through CPack: `cpack -G DEB` in a build folder (a release build, not a sanitized one).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "tarquel-dominoes")
set(CPACK_PACKAGE_VENDOR "Tarquel")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D casual physics game: aim a piece and knock over domino tiles")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarquel Dominoes developers <dev@tarquel.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
