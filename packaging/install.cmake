# What `make install` and `cmake --install` put under the prefix.
#
#   program        bin/kemi
#   help file      share/kemi/KEMIHELP.PDC
#   manual page    share/man/man6/kemi.6
#   licence        share/doc/kemi/LICENSE
#   menu entry     share/applications/kemi.desktop, its icon in
#                  share/icons/hicolor/scalable/apps/kemi.svg
#   completion     share/bash-completion/completions/kemi

set(KEMI_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(KEMI_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kemi)

# The data directory the program looks in last: the one it is installed with.
if(IS_ABSOLUTE ${KEMI_INSTALL_DATADIR})
  target_compile_definitions(kemi PRIVATE KEMI_DATADIR="${KEMI_INSTALL_DATADIR}")
else()
  target_compile_definitions(kemi PRIVATE KEMI_DATADIR="${CMAKE_INSTALL_PREFIX}/${KEMI_INSTALL_DATADIR}")
endif()

install(TARGETS kemi RUNTIME DESTINATION ${KEMI_INSTALL_BINDIR})
install(FILES data/KEMIHELP.PDC DESTINATION ${KEMI_INSTALL_DATADIR})
install(FILES packaging/kemi.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/kemi.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/kemi.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME kemi)

install(FILES kemi.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
