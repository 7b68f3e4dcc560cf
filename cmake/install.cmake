# Installing the game (cmake --install) and packaging it (cpack -G DEB).
#
#   bin/hitchhaul                       the program
#   share/hitchhaul/                    its data, found at run time as ../share/hitchhaul
#   share/applications/, share/icons/hicolor/, share/metainfo/, share/man/man6/
#
# Only what the game reads at run time goes into share/hitchhaul: the scripts that
# generated the data stay in the source tree.

set(HH_APP_ID "org.hitchhaul.HitchHaul")
set(HH_WEBSITE "" CACHE STRING "The game's web page (https://...); the metainfo lists screenshots under it")

install(TARGETS hitchhaul RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/hitchhaul
        PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE)

install(FILES packaging/${HH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 64 128 256)
  install(FILES packaging/icons/hitchhaul-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${HH_APP_ID}.png)
endforeach()
install(FILES packaging/icons/hitchhaul.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${HH_APP_ID}.svg)

# AppStream wants screenshots as web addresses: they are listed only when the game has a page.
set(HH_METAINFO_SCREENSHOTS "")
if(HH_WEBSITE)
  set(HH_METAINFO_SCREENSHOTS "  <url type=\"homepage\">${HH_WEBSITE}</url>\n  <screenshots>
    <screenshot type=\"default\">\n      <caption>The garage: buy and choose your truck</caption>
      <image>${HH_WEBSITE}/screenshots/menu.png</image>\n    </screenshot>
    <screenshot>\n      <caption>Towing a trailer through town to the delivery zone</caption>
      <image>${HH_WEBSITE}/screenshots/gameplay.png</image>\n    </screenshot>\n  </screenshots>\n")
endif()
configure_file(packaging/${HH_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${HH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${HH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

configure_file(packaging/hitchhaul.6.in ${CMAKE_BINARY_DIR}/packaging/hitchhaul.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/hitchhaul.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# ---- the Debian package ------------------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "hitchhaul")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Hitch & Haul developers <hitchhaul@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface's Chinese texts need a CJK font; fontconfig finds either of these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Back a truck onto a trailer and deliver it against the clock.
Hitch & Haul is a 3D truck-and-trailer delivery game: drive to one of three trailers,
hitch it, tow it into the delivery zone before the countdown ends, and spend the coins
you earn on new trucks. Plays with keyboard, mouse, touch or gamepad, in English or
Chinese; progress is kept on this computer only.")
include(CPack)
