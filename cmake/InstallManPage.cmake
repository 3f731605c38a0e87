# Makes one man page for the install that runs this and installs it, compressed. Run by the
# install script, where CMAKE_INSTALL_PREFIX is the prefix that the install was given; DESTDIR,
# where set, is put in front by file(INSTALL). Set by the caller: KUZO_MAN_TEMPLATE (the page, with
# @KUZO_BASH_COMPLETION_FILE@ for the completion's path), KUZO_MAN_STAGE (a folder of the build),
# KUZO_DATADIR and KUZO_MANDIR (as GNUInstallDirs has them), KUZO_GZIP.
foreach(dir DATADIR MANDIR)
    if(IS_ABSOLUTE "${KUZO_${dir}}")
        set(full_${dir} "${KUZO_${dir}}")
    else()
        set(full_${dir} "${CMAKE_INSTALL_PREFIX}/${KUZO_${dir}}")
    endif()
endforeach()
# A backslash would begin an escape of troff's.
string(REPLACE "\\" "\\e" KUZO_BASH_COMPLETION_FILE
       "${full_DATADIR}/bash-completion/completions/kuzo-cli")

get_filename_component(page "${KUZO_MAN_TEMPLATE}" NAME_WLE)
configure_file("${KUZO_MAN_TEMPLATE}" "${KUZO_MAN_STAGE}/${page}" @ONLY)
execute_process(COMMAND "${KUZO_GZIP}" -9 -n -c "${KUZO_MAN_STAGE}/${page}"
                OUTPUT_FILE "${KUZO_MAN_STAGE}/${page}.gz" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip of ${KUZO_MAN_STAGE}/${page} failed")
endif()
file(INSTALL DESTINATION "${full_MANDIR}/man1" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${KUZO_MAN_STAGE}/${page}.gz")
