# The zip for Windows users, by CPack's ZIP generator (cpack in the build folder, as `make windows`
# runs it): kuzo-<version>-windows-x64.zip, whose one top-level folder kuzo-<version> holds the
# programs and a short text on how to use them, so that "Extract here" leaves one folder. The text
# is kept readable in the sources and written for Notepad: UTF-8 with a byte order mark, which
# Notepad before Windows 10 1903 needs to take it for UTF-8 instead of the ANSI code page, and the
# line ends of Windows.
file(READ ${PROJECT_SOURCE_DIR}/share/windows/README-windows.txt readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
string(REPLACE "\n" "\r\n" readme "${readme}")
# The byte order mark, U+FEFF in UTF-8.
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${PROJECT_BINARY_DIR}/README-windows.txt "${byte_order_mark}${readme}")
install(FILES ${PROJECT_BINARY_DIR}/README-windows.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kuzo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kuzo-${PROJECT_VERSION}-windows-x64)
# Everything under one folder of the program's name and version, whatever the zip is named.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /kuzo-${PROJECT_VERSION})
include(CPack)
