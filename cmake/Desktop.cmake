# What a Linux desktop needs to list and start the program: the launcher, the
# icon in the hicolor theme, the AppStream metadata and the package's copyright
# file; and the Debian package (`cpack -G DEB` in the build folder).
set(zp_dist ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/dist/launcher.desktop.in ${zp_dist}/${ZP_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/metainfo.xml.in ${zp_dist}/${ZP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${zp_dist}/${ZP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${zp_dist}/${ZP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${ZP_PACKAGE})

# The icon's sizes are the ones the manifest renders into data/icon/.
set(zp_icon_themes ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
file(STRINGS ${CMAKE_SOURCE_DIR}/assets/manifest.txt zp_icon_jobs REGEX "^picture +icon/[0-9]+\\.png ")
foreach(job ${zp_icon_jobs})
  string(REGEX REPLACE "^picture +icon/([0-9]+)\\.png .*" "\\1" size "${job}")
  install(FILES ${ZP_APP_DIR}/data/icon/${size}.png
          DESTINATION ${zp_icon_themes}/${size}x${size}/apps RENAME ${ZP_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/assets/app/icon.svg DESTINATION ${zp_icon_themes}/scalable/apps
        RENAME ${ZP_APP_ID}.svg)

if(ZP_BUILD_TESTS)
  add_test(NAME launcher_valid COMMAND desktop-file-validate ${zp_dist}/${ZP_APP_ID}.desktop)
  add_test(NAME metainfo_valid COMMAND appstreamcli validate --no-net --pedantic --explain
           ${zp_dist}/${ZP_APP_ID}.metainfo.xml)
  set_tests_properties(launcher_valid metainfo_valid PROPERTIES LABELS desktop-files TIMEOUT 60)
endif()

set(CPACK_PACKAGE_NAME ${ZP_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Zelkor")
set(CPACK_PACKAGE_CONTACT "Zelkor Pictavo developers <pictavo@zelkor.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture decorating for children")
set(CPACK_PACKAGE_DESCRIPTION
    "A child opens one photo, decorates it with frames, stamps, funny faces, a kaleidoscope and playful animations, and saves it as a JPEG picture.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zelkor.org/pictavo")
# The libraries the program links are found by dpkg-shlibdeps; Qt's own texts in
# the user's language are welcome, not needed.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
