# Installing the game (cmake --install) and packaging it (cpack -G DEB).
#
#   games/hitchhaul                     the program (HH_INSTALL_BINDIR)
#   share/games/hitchhaul/              its data (HH_INSTALL_DATADIR), found at run time
#                                       through the path from the program's folder
#   share/applications/, share/icons/hicolor/, share/metainfo/, share/man/man6/,
#   share/doc/hitchhaul/                the licence and the changelog
#
# Only what the game reads at run time goes into the data folder: the scripts that
# generated the data stay in the source tree.

set(HH_HOMEPAGE "https://hitchhaul.org" CACHE STRING "The game's web page")
set(HH_BUGTRACKER "https://hitchhaul.org/bugs" CACHE STRING "Where players report problems")
set(HH_SCREENSHOTS_URL "${HH_HOMEPAGE}/screenshots" CACHE STRING
    "Where docs/menu.png and docs/gameplay.png are published (the AppStream metadata links them)")
set(HH_MAINTAINER "Hitch & Haul developers <developers@hitchhaul.org>" CACHE STRING
    "The package's maintainer: a name and a mail address that reaches them")
string(REGEX MATCH "<([^>]+)>" _mail "${HH_MAINTAINER}")
set(HH_MAINTAINER_MAIL "${CMAKE_MATCH_1}")
if(NOT HH_MAINTAINER_MAIL)
  message(FATAL_ERROR "HH_MAINTAINER wants \"Name <address>\", not \"${HH_MAINTAINER}\"")
endif()

install(TARGETS hitchhaul RUNTIME DESTINATION ${HH_INSTALL_BINDIR})
# A stripped install drops the compiler's version notes as well, as Debian's own tools do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${HH_INSTALL_BINDIR}/hitchhaul\"
                    RESULT_VARIABLE _rc)
    if(_rc)
      message(FATAL_ERROR \"objcopy failed on the installed program\")
    endif()
  endif()")
install(DIRECTORY assets/ DESTINATION ${HH_INSTALL_DATADIR}
        PATTERN "*.py" EXCLUDE PATTERN "__pycache__" EXCLUDE)

install(FILES packaging/${HH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 64 128 256)
  install(FILES packaging/icons/hitchhaul-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${HH_APP_ID}.png)
endforeach()
install(FILES packaging/icons/hitchhaul.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${HH_APP_ID}.svg)

configure_file(packaging/${HH_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/packaging/${HH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${HH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The man page and the changelog go in compressed as Debian wants them (gzip -9n: no name
# or time inside, so the same sources give the same package).
find_program(HH_GZIP gzip REQUIRED)
function(hh_gzip source target)
  execute_process(COMMAND ${HH_GZIP} -9nc ${source} OUTPUT_FILE ${target} RESULT_VARIABLE _rc)
  if(_rc)
    message(FATAL_ERROR "gzip failed on ${source}")
  endif()
endfunction()
configure_file(packaging/hitchhaul.6.in ${CMAKE_BINARY_DIR}/packaging/hitchhaul.6 @ONLY)
hh_gzip(${CMAKE_BINARY_DIR}/packaging/hitchhaul.6 ${CMAKE_BINARY_DIR}/packaging/hitchhaul.6.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/hitchhaul.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
hh_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/hitchhaul)

# ---- the Debian package ------------------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "hitchhaul")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D truck-and-trailer delivery game")
set(CPACK_PACKAGE_CONTACT "${HH_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${HH_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# OpenGL is opened through libepoxy at run time, so no library link names it. The
# interface's Chinese texts need a CJK font; fontconfig finds either of these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Back a truck onto a trailer and deliver it against the clock. Hitch & Haul
is a 3D truck-and-trailer delivery game: drive to one of three trailers,
hitch it, tow it into the delivery zone before the countdown ends, and
spend the coins you earn on new trucks. It plays with keyboard, mouse,
touch or gamepad, in English or Chinese; progress is kept on this computer
only.")
include(CPack)
