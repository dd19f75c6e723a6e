# Install rules and the Debian package.
#   cmake --install build/release --prefix DIR   (or `make install PREFIX=DIR`)
#   make package                                 (build/release/sliderun_VERSION_ARCH.deb)
# Debian's layout for a game: the game in games/, its resource tree in share/sliderun/assets
# (where the installed game looks, relative to itself), the menu entry and icon in
# share/applications and share/icons, the manual page in share/man/man6, the README and the
# changelog in share/doc/sliderun. The fonts are Debian's own (fonts-comfortaa, fonts-mplus),
# which the package depends on. docs/packaging.md has it all.
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(SLIDERUN_MAINTAINER "SlideRun developers <sliderun@example.org>" CACHE STRING
    "The Debian package's maintainer, name and address, as its control file and changelog give it")
set(SLIDERUN_INSTALL_BINDIR "games")
set(SLIDERUN_INSTALL_ASSETS "${CMAKE_INSTALL_DATADIR}/sliderun/assets")
set(SLIDERUN_INSTALL_DOC "${CMAKE_INSTALL_DATADIR}/doc/sliderun")

# The game's two faces as Debian installs them (SLIDERUN_SYSTEM_FONT_DIRS, src/engine/ui). Where
# they are (a Debian machine with the font packages, which the package then depends on), the
# installed tree leaves its own copies and their licences out and the game reads Debian's files.
set(SLIDERUN_USE_SYSTEM_FONTS ON)
foreach(font truetype/comfortaa/Comfortaa-Bold.ttf opentype/mplus/Mplus2-Bold.otf)
  if(NOT EXISTS "/usr/share/fonts/${font}")
    set(SLIDERUN_USE_SYSTEM_FONTS OFF)
  endif()
endforeach()

install(TARGETS sliderun RUNTIME DESTINATION ${SLIDERUN_INSTALL_BINDIR})
# The resource tree without its notes for developers (and without the fonts, above).
if(SLIDERUN_USE_SYSTEM_FONTS)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SLIDERUN_INSTALL_ASSETS}
          PATTERN "README.md" EXCLUDE PATTERN "Fonts" EXCLUDE)
else()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${SLIDERUN_INSTALL_ASSETS}
          PATTERN "README.md" EXCLUDE)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/Fonts/README.md DESTINATION ${SLIDERUN_INSTALL_DOC}
          RENAME FONTS.md)
  install(FILES ${CMAKE_SOURCE_DIR}/assets/Fonts/Comfortaa-OFL.txt
                ${CMAKE_SOURCE_DIR}/assets/Fonts/Mplus2-OFL.txt DESTINATION ${SLIDERUN_INSTALL_DOC})
endif()
# The installed copy reads the same values from JSON without its indentation, the sound effects
# as Ogg and the images recompressed (tools/package/).
install(CODE "
  set(assets \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SLIDERUN_INSTALL_ASSETS}\")
  message(STATUS \"Minifying the JSON and compacting the sounds and images of \${assets}\")
  foreach(step minify_json.py compact_assets.py)
    execute_process(COMMAND \"${Python3_EXECUTABLE}\" \"${CMAKE_SOURCE_DIR}/tools/package/\${step}\"
                            \"\${assets}\" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"\${step} failed on \${assets}\")
    endif()
  endforeach()")
install(FILES ${CMAKE_SOURCE_DIR}/packaging/sliderun.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/sliderun.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/packaging/copyright
        DESTINATION ${SLIDERUN_INSTALL_DOC})

# The changelog (with the maintainer of the setting above) and the manual page, made from the
# game's own --help by help2man, both compressed as Debian keeps them.
find_program(SLIDERUN_GZIP gzip)
find_program(SLIDERUN_HELP2MAN help2man)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
set(packaging_outputs ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND ${SLIDERUN_GZIP} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog VERBATIM)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${SLIDERUN_INSTALL_DOC})
if(SLIDERUN_HELP2MAN)
  set(man ${CMAKE_BINARY_DIR}/packaging/sliderun.6)
  add_custom_command(OUTPUT ${man}.gz
                     COMMAND ${SLIDERUN_HELP2MAN} --section=6 --no-info --no-discard-stderr
                             --version-string=${PROJECT_VERSION}
                             "--name=casual 3D racing game: run, charge and belly-slide"
                             --output=${man} $<TARGET_FILE:sliderun>
                     COMMAND ${SLIDERUN_GZIP} -9nf ${man}
                     DEPENDS sliderun VERBATIM)
  list(APPEND packaging_outputs ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(STATUS "no help2man: the package will have no manual page (scripts/packages.txt)")
endif()
if(NOT EMSCRIPTEN)
  add_custom_target(sliderun_packaging ALL DEPENDS ${packaging_outputs})
endif()

# The Debian package: stripped, its library dependencies found by dpkg-shlibdeps, plus what the
# game loads at run time (the GL and EGL drivers for a window and offscreen drawing) and the two
# font packages whose files it reads.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "sliderun")
set(CPACK_PACKAGE_VENDOR "SlideRun")
set(CPACK_PACKAGE_CONTACT "${SLIDERUN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SLIDERUN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual 3D racing game: run, charge and belly-slide")
set(CPACK_PACKAGE_DESCRIPTION
    "Race a masked runner down a course against computer racers: hold a\n\
finger (or the mouse) to run and charge, release a full charge to throw\n\
yourself into a belly slide. Collect coins, win points and unlock masks,\n\
tights and slide motions.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri")
if(SLIDERUN_USE_SYSTEM_FONTS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-comfortaa, fonts-mplus")
endif()
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SLIDERUN_HOMEPAGE_URL}")
include(CPack)
