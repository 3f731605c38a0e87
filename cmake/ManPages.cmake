# The programs' man pages, installed with the programs, compressed as Debian wants them and as man
# reads them: by gzip -9 -n, the most and without the input's time stamp, so that every build
# makes the same bytes. kuzo-cli's page is written at build time from its template and the option
# table (kuzo-cli-docs, cli/CMakeLists.txt); the window's is copied as it stands.
#
# kuzo-cli's page names the bash completion where the install puts it, under the prefix that the
# install is given (cmake --install --prefix, CPack's /usr), which may differ from the configured
# one: the installed page is filled in at install time (cmake/InstallManPage.cmake). The build
# keeps one filled in for the configured prefix, which the tests read.
find_program(GZIP gzip REQUIRED)
# Compresses a file written at configure time into FILE.gz, as the man pages are compressed.
function(kuzo_gzip input)
    execute_process(COMMAND ${GZIP} -9 -n -c ${input} OUTPUT_FILE ${input}.gz RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip of ${input} failed")
    endif()
endfunction()

set(man ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${man})
add_custom_command(OUTPUT ${man}/kuzo-cli.1.in
                   COMMAND kuzo-cli-docs man ${PROJECT_SOURCE_DIR}/share/man/kuzo-cli.1.in
                           ${man}/kuzo-cli.1.in
                   DEPENDS kuzo-cli-docs ${PROJECT_SOURCE_DIR}/share/man/kuzo-cli.1.in
                   COMMENT "Writing kuzo-cli's man page from its option table" VERBATIM)
add_custom_command(OUTPUT ${man}/kuzo-cli.1
                   COMMAND ${CMAKE_COMMAND} -DKUZO_MAN_TEMPLATE=${man}/kuzo-cli.1.in
                           -DKUZO_MAN_PAGE=${man}/kuzo-cli.1 -DKUZO_PREFIX=${CMAKE_INSTALL_PREFIX}
                           -DKUZO_DATADIR=${CMAKE_INSTALL_DATADIR}
                           -P ${PROJECT_SOURCE_DIR}/cmake/FillManPage.cmake
                   DEPENDS ${man}/kuzo-cli.1.in ${PROJECT_SOURCE_DIR}/cmake/FillManPage.cmake
                   VERBATIM)
set(made ${man}/kuzo-cli.1)
install(CODE "
    set(KUZO_MAN_TEMPLATE \"${man}/kuzo-cli.1.in\")
    set(KUZO_MAN_PAGE \"${man}/installed/kuzo-cli.1\")
    set(KUZO_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
    set(KUZO_MANDIR \"${CMAKE_INSTALL_MANDIR}\")
    set(KUZO_GZIP \"${GZIP}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/InstallManPage.cmake\")")
if(KUZO_BUILD_GUI)
    add_custom_command(OUTPUT ${man}/kuzo.1
                       COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/share/man/kuzo.1
                               ${man}/kuzo.1
                       DEPENDS ${PROJECT_SOURCE_DIR}/share/man/kuzo.1 VERBATIM)
    add_custom_command(OUTPUT ${man}/kuzo.1.gz
                       COMMAND ${GZIP} -9 -n -k -f ${man}/kuzo.1
                       DEPENDS ${man}/kuzo.1 VERBATIM)
    list(APPEND made ${man}/kuzo.1.gz)
    install(FILES ${man}/kuzo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
add_custom_target(man_pages ALL DEPENDS ${made})
