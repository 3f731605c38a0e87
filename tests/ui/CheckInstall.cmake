# Installs the build into a fresh prefix and checks that every program and desktop file is where
# the desktop looks for it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${errors}")
endif()

include(GNUInstallDirs)
set(hicolor ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
set(expected
    ${CMAKE_INSTALL_BINDIR}/kuzo
    ${CMAKE_INSTALL_DATADIR}/applications/${APP_ID}.desktop
    ${CMAKE_INSTALL_DATADIR}/metainfo/${APP_ID}.metainfo.xml
    ${CMAKE_INSTALL_DATADIR}/mime/packages/${APP_ID}.xml
    ${hicolor}/scalable/apps/${APP_ID}.svg
    ${hicolor}/32x32/apps/${APP_ID}.png
    ${hicolor}/48x48/apps/${APP_ID}.png)
if(WITH_CLI)
    list(APPEND expected ${CMAKE_INSTALL_BINDIR}/kuzo-cli
         ${CMAKE_INSTALL_DATADIR}/bash-completion/completions/kuzo-cli)
endif()
foreach(path IN LISTS expected)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
