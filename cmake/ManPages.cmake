# The programs' man pages, installed with the programs, compressed as Debian wants them and as man
# reads them: by gzip -9 -n, the most and without the input's time stamp, so that every build
# makes the same bytes.
find_program(GZIP gzip REQUIRED)
function(kuzo_gzip input)
    execute_process(COMMAND ${GZIP} -9 -n -c ${input} OUTPUT_FILE ${input}.gz RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "gzip of ${input} failed")
    endif()
endfunction()

set(man_pages kuzo-cli.1)
if(KUZO_BUILD_GUI)
    list(APPEND man_pages kuzo.1)
endif()
foreach(page IN LISTS man_pages)
    # Copied into the build, so that a change of the page compresses it again.
    configure_file(${PROJECT_SOURCE_DIR}/share/man/${page} ${PROJECT_BINARY_DIR}/man/${page} COPYONLY)
    kuzo_gzip(${PROJECT_BINARY_DIR}/man/${page})
    install(FILES ${PROJECT_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
