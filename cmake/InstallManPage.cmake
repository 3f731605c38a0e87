# Makes kuzo-cli's man page for the install that runs this and installs it, compressed. Run by the
# install script, where CMAKE_INSTALL_PREFIX is the prefix that the install was given; DESTDIR,
# where set, is put in front by file(INSTALL). Set by the caller: KUZO_MAN_TEMPLATE and
# KUZO_MAN_PAGE (see cmake/FillManPage.cmake), KUZO_DATADIR and KUZO_MANDIR (as GNUInstallDirs has
# them), KUZO_GZIP.
set(KUZO_PREFIX "${CMAKE_INSTALL_PREFIX}")
include("${CMAKE_CURRENT_LIST_DIR}/FillManPage.cmake")
execute_process(COMMAND "${KUZO_GZIP}" -9 -n -c "${KUZO_MAN_PAGE}"
                OUTPUT_FILE "${KUZO_MAN_PAGE}.gz" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "gzip of ${KUZO_MAN_PAGE} failed")
endif()
if(IS_ABSOLUTE "${KUZO_MANDIR}")
    set(mandir "${KUZO_MANDIR}")
else()
    set(mandir "${CMAKE_INSTALL_PREFIX}/${KUZO_MANDIR}")
endif()
file(INSTALL DESTINATION "${mandir}/man1" TYPE FILE
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${KUZO_MAN_PAGE}.gz")
