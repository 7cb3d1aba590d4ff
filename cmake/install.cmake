# Installing: the game, its shipped and generated assets, the desktop entry, icons and the
# AppStream metainfo, laid out as a Linux desktop expects. The installed game finds its assets
# in <prefix>/share/brickvolley beside <prefix>/bin/brickvolley (engine/src/resources.cpp).
include(GNUInstallDirs)
set(BV_APP_ID net.brickvolley.BrickVolley)
set(BV_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/brickvolley)

install(TARGETS brickvolley RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Generated art first, then the hand-made files of the same path on top of it.
install(DIRECTORY ${BV_GENERATED_ASSET_DIR}/Resources/ DESTINATION ${BV_SHARE_DIR}/Resources)
if(EXISTS ${BV_ASSET_DIR}/Resources)
  install(DIRECTORY ${BV_ASSET_DIR}/Resources/ DESTINATION ${BV_SHARE_DIR}/Resources)
endif()
install(DIRECTORY ${BV_ASSET_DIR}/StreamingAssets/ DESTINATION ${BV_SHARE_DIR}/StreamingAssets)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/${BV_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${BV_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${BV_GENERATED_ASSET_DIR}/Resources/Icons/app_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BV_APP_ID}.png)
endforeach()

# `cpack` in the build folder makes the Debian package; its library dependencies are read
# from the binary by dpkg-shlibdeps, the font it draws Chinese text with is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brickvolley)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Brick Volley developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ball-shooting brick breaker: aim, fire a volley, clear the bricks")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Brick Volley developers <developers@brickvolley.net>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei")
include(CPack)
