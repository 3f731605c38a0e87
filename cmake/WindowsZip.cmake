# The zip for Windows users (target windows-zip): the programs at its top level, beside a short
# text on how to use them, in kuzo-<version>-windows-x64.zip in the build folder.
find_program(KUZO_ZIP zip)
if(KUZO_ZIP)
    set(KUZO_WINDOWS_ZIP ${PROJECT_BINARY_DIR}/kuzo-${PROJECT_VERSION}-windows-x64.zip)
    set(programs $<TARGET_FILE:kuzo-cli>)
    if(TARGET kuzo)
        list(APPEND programs $<TARGET_FILE:kuzo>)
    endif()
    set(readme ${PROJECT_SOURCE_DIR}/share/windows/README-windows.txt)
    # -X leaves out the builder's file attributes; -l gives the text the line ends of Windows.
    add_custom_command(OUTPUT ${KUZO_WINDOWS_ZIP}
                       COMMAND ${CMAKE_COMMAND} -E rm -f ${KUZO_WINDOWS_ZIP}
                       COMMAND ${KUZO_ZIP} -q -j -X ${KUZO_WINDOWS_ZIP} ${programs}
                       COMMAND ${KUZO_ZIP} -q -j -X -l ${KUZO_WINDOWS_ZIP} ${readme}
                       DEPENDS ${programs} ${readme}
                       COMMENT "Packing ${KUZO_WINDOWS_ZIP}" VERBATIM)
    add_custom_target(windows-zip DEPENDS ${KUZO_WINDOWS_ZIP})
endif()
