# What `make install` and `cmake --install` put under the prefix, and the
# Debian package (`make deb`) built from the same rules with KEMI_DEBIAN on.
#
#   program        bin/kemi                  (Debian: games/kemi)
#   its full screen lib/kemi/kemi-screen.so  (Debian: lib/games/kemi/, a game's
#                  own library folder)
#   help file      share/kemi/KEMIHELP.PDC   (Debian: share/games/kemi/)
#   manual page    share/man/man6/kemi.6     (Debian: compressed, kemi.6.gz)
#   licence        share/doc/kemi/LICENSE    (Debian: copyright, changelog.gz)
#   sample charts  share/doc/kemi/charts-sample.txt, a chart file to start from
#   menu entry     share/applications/kemi.desktop, its icon in
#                  share/icons/hicolor/scalable/apps/kemi.svg
#   completion     share/bash-completion/completions/kemi
#   the table      lib/kemi/kemi-table.so (Debian: lib/games/kemi/), and the
#                  web site it serves in share/kemi/site (Debian:
#                  share/games/kemi/site), from KEMI_WEB_SITE_DIR

option(KEMI_DEBIAN "Install as a Debian package does, for make deb: the program in games/, its data in share/games/kemi" OFF)
if(KEMI_DEBIAN)
  set(KEMI_INSTALL_BINDIR games)
  set(KEMI_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/games/kemi)
else()
  set(KEMI_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(KEMI_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kemi)
endif()

# The program's modules (its full screen, the table's server): lib/kemi/
# (Debian: lib/games/kemi/, a game's own library folder).
if(KEMI_DEBIAN)
  set(KEMI_INSTALL_LIBDIR lib/games/kemi)
else()
  set(KEMI_INSTALL_LIBDIR lib/kemi)
endif()

# The data directory the program looks in last: the one it is installed
# with; and the same for the table's site and server module.
if(IS_ABSOLUTE ${KEMI_INSTALL_DATADIR})
  set(KEMI_DATADIR_PATH ${KEMI_INSTALL_DATADIR})
else()
  set(KEMI_DATADIR_PATH ${CMAKE_INSTALL_PREFIX}/${KEMI_INSTALL_DATADIR})
endif()
target_compile_definitions(kemi PRIVATE KEMI_DATADIR="${KEMI_DATADIR_PATH}")
target_compile_definitions(kemi_table PRIVATE KEMI_DATADIR="${KEMI_DATADIR_PATH}"
  KEMI_LIBDIR="${CMAKE_INSTALL_PREFIX}/${KEMI_INSTALL_LIBDIR}")
# The full screen's module is found from the program (its place relative to
# the prefix) and, last, where it is installed.
target_compile_definitions(kemi_terminal_program PRIVATE
  KEMI_MODULEDIR="${CMAKE_INSTALL_PREFIX}/${KEMI_INSTALL_LIBDIR}" KEMI_MODULE_SUBDIR="${KEMI_INSTALL_LIBDIR}")

install(TARGETS kemi RUNTIME DESTINATION ${KEMI_INSTALL_BINDIR})
install(TARGETS kemi_screen kemi_table_server LIBRARY DESTINATION ${KEMI_INSTALL_LIBDIR})
# The web site the table serves (make web builds it; make deb builds its
# own): installed where it is, and required in the package.
set(KEMI_WEB_SITE_DIR ${CMAKE_SOURCE_DIR}/build-web CACHE PATH "The web site (make web) that --table serves")
if(KEMI_DEBIAN)
  install(DIRECTORY ${KEMI_WEB_SITE_DIR}/ DESTINATION ${KEMI_INSTALL_DATADIR}/site)
else()
  install(DIRECTORY ${KEMI_WEB_SITE_DIR}/ DESTINATION ${KEMI_INSTALL_DATADIR}/site OPTIONAL)
endif()
install(FILES data/KEMIHELP.PDC DESTINATION ${KEMI_INSTALL_DATADIR})
install(FILES packaging/kemi.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/kemi.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/kemi.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME kemi)
install(FILES data/charts-sample.txt DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(NOT KEMI_DEBIAN)
  install(FILES kemi.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
  return()
endif()

# Debian wants the manual page and the changelog compressed to the utmost,
# without a time stamp, so that the package builds the same every time.
find_program(KEMI_GZIP gzip REQUIRED)
set(KEMI_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package)
add_custom_command(
  OUTPUT ${KEMI_PACKAGE_DIR}/kemi.6.gz ${KEMI_PACKAGE_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KEMI_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/kemi.6 ${CMAKE_SOURCE_DIR}/packaging/changelog
          ${KEMI_PACKAGE_DIR}
  COMMAND ${KEMI_GZIP} -9nf ${KEMI_PACKAGE_DIR}/kemi.6 ${KEMI_PACKAGE_DIR}/changelog
  DEPENDS kemi.6 packaging/changelog
  VERBATIM)
add_custom_target(kemi_package_files DEPENDS ${KEMI_PACKAGE_DIR}/kemi.6.gz ${KEMI_PACKAGE_DIR}/changelog.gz)
add_dependencies(kemi kemi_package_files)

install(FILES ${KEMI_PACKAGE_DIR}/kemi.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES packaging/copyright ${KEMI_PACKAGE_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package builder installs the rules above under /usr and packs them;
# dpkg-shlibdeps finds the libraries the program and its module are linked
# with. The sound library is loaded only when a sound plays, so it is named
# here: recommended, since without it kemi is silent, as without a device.
set(KEMI_PACKAGE_MAINTAINER "The kemi developers <kemi@example.org>" CACHE STRING
    "The Maintainer of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kemi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KEMI_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded only when they are used, so recommended rather than required: the
# sound library when a sound first plays (without it kemi is silent), and
# libqrencode when the table's link is drawn as a QR code (without it the
# link is printed alone).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2 (>= 1.0.16), libqrencode4")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "movement chart, fire and dice for a starship-combat board game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "kemi is a full-screen aid for the players of a tabletop starship-combat
board game, on an 80 x 25 screen in a terminal. It shows the movement chart
of the game's 32-impulse turn, resolves direct fire against built-in weapon
charts, rolls dice and internal damage, and pages through its help.

It reads the keyboard and the mouse, draws in colour or monochrome and
plays short sounds through ALSA. With --table it also hosts the table:
the players' phones and tablets on the local network follow the turn,
live, in their browsers.")
include(CPack)
