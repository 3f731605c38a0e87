# The programs' man pages, installed with the programs, compressed as Debian wants them and as man
# reads them: by gzip -9 -n, the most and without the input's time stamp, so that every build
# makes the same bytes. kuzo-cli's page is written at build time from its template and the option
# table (kuzo-cli-docs, cli/CMakeLists.txt); the window's is copied as it stands.
find_program(GZIP gzip REQUIRED)
function(kuzo_gzip input)
    execute_process(COMMAND ${GZIP} -9 -n -c ${input} OUTPUT_FILE ${input}.gz RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip of ${input} failed")
    endif()
endfunction()

set(man ${PROJECT_BINARY_DIR}/man)
file(MAKE_DIRECTORY ${man})
add_custom_command(OUTPUT ${man}/kuzo-cli.1
                   COMMAND kuzo-cli-docs man ${PROJECT_SOURCE_DIR}/share/man/kuzo-cli.1.in
                           ${man}/kuzo-cli.1
                   DEPENDS kuzo-cli-docs ${PROJECT_SOURCE_DIR}/share/man/kuzo-cli.1.in
                   COMMENT "Writing kuzo-cli's man page from its option table" VERBATIM)
set(man_pages kuzo-cli.1)
if(KUZO_BUILD_GUI)
    add_custom_command(OUTPUT ${man}/kuzo.1
                       COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/share/man/kuzo.1
                               ${man}/kuzo.1
                       DEPENDS ${PROJECT_SOURCE_DIR}/share/man/kuzo.1 VERBATIM)
    list(APPEND man_pages kuzo.1)
endif()
set(compressed "")
foreach(page IN LISTS man_pages)
    add_custom_command(OUTPUT ${man}/${page}.gz
                       COMMAND ${GZIP} -9 -n -k -f ${man}/${page}
                       DEPENDS ${man}/${page} VERBATIM)
    list(APPEND compressed ${man}/${page}.gz)
    install(FILES ${man}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${compressed})
