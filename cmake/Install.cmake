# Install rules and the Debian package.
#   cmake --install build/release --prefix DIR   (or `make install PREFIX=DIR`)
#   make package                                 (build/release/sliderun_VERSION_ARCH.deb)
# The usual prefix layout: the game in bin/, its resource tree in share/sliderun/assets (where the
# installed game looks, relative to itself), the menu entry and icon in share/applications and
# share/icons, the README and the fonts' licences in share/doc/sliderun.
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(SLIDERUN_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/sliderun/assets")
set(SLIDERUN_INSTALL_DOC "${CMAKE_INSTALL_DATADIR}/doc/sliderun")

install(TARGETS sliderun RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The resource tree without its notes for developers (the fonts' licences stay beside them).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SLIDERUN_INSTALL_ASSETS}
        PATTERN "README.md" EXCLUDE)
# The installed copy reads the same values from JSON without its indentation.
install(CODE "
  set(assets \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SLIDERUN_INSTALL_ASSETS}\")
  message(STATUS \"Minifying the JSON of \${assets}\")
  execute_process(COMMAND \"${Python3_EXECUTABLE}\"
                          \"${CMAKE_SOURCE_DIR}/tools/package/minify_json.py\" \"\${assets}\"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR \"minify_json.py failed on \${assets}\")
  endif()")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/sliderun.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/sliderun.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/assets/Fonts/README.md DESTINATION ${SLIDERUN_INSTALL_DOC}
        RENAME FONTS.md)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/assets/Fonts/Comfortaa-OFL.txt
              ${CMAKE_SOURCE_DIR}/assets/Fonts/Mplus2-OFL.txt
        DESTINATION ${SLIDERUN_INSTALL_DOC})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${SLIDERUN_INSTALL_DOC})

# The Debian package: stripped, its library dependencies found by dpkg-shlibdeps, plus what the
# game loads at run time (the GL and EGL drivers for a window and offscreen drawing).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "sliderun")
set(CPACK_PACKAGE_VENDOR "SlideRun")
set(CPACK_PACKAGE_CONTACT "SlideRun developers <sliderun@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D racing game: run, charge and belly-slide")
set(CPACK_PACKAGE_DESCRIPTION
    "Race a masked runner down a course against computer racers: hold a finger (or the mouse)\n\
to run and charge, release a full charge to throw yourself into a belly slide. Collect coins,\n\
win points and unlock masks, tights and slide motions.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://localhost/sliderun")
include(CPack)
