# The programs' man pages, installed with the programs, compressed as Debian wants them and as man
# reads them: by gzip -9 -n, the most and without the input's time stamp, so that every build
# makes the same bytes. A page names files of the install (the bash completion), under the prefix
# that the install is given (cmake --install --prefix, CPack's /usr), which may differ from the
# configured one; so the installed page is made at install time (cmake/InstallManPage.cmake). The
# build keeps one for the configured prefix, which the tests read.
find_program(GZIP gzip REQUIRED)

set(man_pages kuzo-cli.1)
if(KUZO_BUILD_GUI)
    list(APPEND man_pages kuzo.1)
endif()
set(KUZO_BASH_COMPLETION_FILE ${CMAKE_INSTALL_FULL_DATADIR}/bash-completion/completions/kuzo-cli)
foreach(page IN LISTS man_pages)
    # Copied into the build, so that a change of the page makes both again.
    configure_file(${PROJECT_SOURCE_DIR}/share/man/${page} ${PROJECT_BINARY_DIR}/man/${page}.in
                   COPYONLY)
    configure_file(${PROJECT_SOURCE_DIR}/share/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
    install(CODE "
        set(KUZO_MAN_TEMPLATE \"${PROJECT_BINARY_DIR}/man/${page}.in\")
        set(KUZO_MAN_STAGE \"${PROJECT_BINARY_DIR}/man/installed\")
        set(KUZO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
        set(KUZO_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
        set(KUZO_GZIP \"${GZIP}\")
        include(\"${PROJECT_SOURCE_DIR}/cmake/InstallManPage.cmake\")")
endforeach()
