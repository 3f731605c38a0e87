# The Debian package that `make package` builds with CPack: everything that `cmake --install`
# installs, under /usr, with the dependencies that dpkg-shlibdeps reads from the binaries.
option(KUZO_DEBIAN_DOCS "Install the copyright file and changelog of the Debian package" OFF)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kuzo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Kuzo developers <kuzo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "convert Tarnwhistle's Android obb files to WAD and back")
# Debian shows the lines as they are, so they stay within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "The Android edition of the game Tarnwhistle keeps its data archive, the WAD,
inside an expansion file (obb). Kuzo extracts the WAD from an obb, with two
batch scripts for the outside unpack and pack tools, and builds the obb that
the game expects from a WAD.

The package holds the window, kuzo, and the command line, kuzo-cli, which
runs the same conversions without a window.")
# kuzo_<version>_<architecture>.deb
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KUZO_HOME_PAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The folders that CPack creates would otherwise take the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(KUZO_DEBIAN_DOCS)
    set(debian_in ${PROJECT_SOURCE_DIR}/share)
    set(debian_out ${PROJECT_BINARY_DIR}/debian)
    # The package is native (its version has no Debian revision), so its changelog is
    # changelog.gz, not changelog.Debian.gz, compressed as the man pages are (kuzo_gzip,
    # cmake/ManPages.cmake). The date of its one entry is the build's, or SOURCE_DATE_EPOCH's
    # when that is set.
    string(TIMESTAMP KUZO_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
    configure_file(${debian_in}/debian/changelog.in ${debian_out}/changelog @ONLY)
    kuzo_gzip(${debian_out}/changelog)
    set(docdir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
    install(FILES ${debian_in}/debian/copyright ${debian_out}/changelog.gz DESTINATION ${docdir})
endif()

include(CPack)
