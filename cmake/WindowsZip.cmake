# The zip for Windows users, by CPack's ZIP generator (cpack in the build folder, as `make windows`
# runs it): kuzo-<version>-windows-x64.zip with the programs at its top level, beside a short text
# on how to use them in the line ends of Windows.
file(READ ${PROJECT_SOURCE_DIR}/share/windows/README-windows.txt readme)
string(REPLACE "\n" "\r\n" readme "${readme}")
file(WRITE ${PROJECT_BINARY_DIR}/README-windows.txt "${readme}")
install(FILES ${PROJECT_BINARY_DIR}/README-windows.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kuzo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kuzo-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
