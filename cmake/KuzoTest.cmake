# kuzo_add_test(NAME SOURCES... [LIBS ...] [PROPERTIES ...]): one GoogleTest executable, registered
# with CTest, each of its tests with the given CTest properties besides the common ones.
# A build for Linux takes the installed GoogleTest. A build for Windows has no GoogleTest for its
# target, so it builds one from the sources that Debian keeps in /usr/src/googletest.
if(CMAKE_CROSSCOMPILING)
    set(KUZO_GOOGLETEST_SOURCE /usr/src/googletest/googletest CACHE PATH
        "GoogleTest's sources, built for the target when cross-compiling")
    if(NOT EXISTS ${KUZO_GOOGLETEST_SOURCE}/CMakeLists.txt)
        message(FATAL_ERROR "GoogleTest's sources are missing in ${KUZO_GOOGLETEST_SOURCE} "
                            "(Debian: googletest)")
    endif()
    set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${KUZO_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    # GoogleTest keeps its own warning flags, and its warnings are not the project's errors.
    set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

function(kuzo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kuzo_test_support ${ARG_LIBS} GTest::gtest GTest::gtest_main
                                          kuzo_warnings)
    # A test that hangs (a pipe opened by mistake, a question nobody answers) fails after two minutes.
    # A program built for another system is listed when CTest starts, through the emulator (Wine),
    # so that the build itself never runs it.
    if(CMAKE_CROSSCOMPILING)
        set(discovery PRE_TEST)
    else()
        set(discovery POST_BUILD)
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${discovery}
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120
                                    ${ARG_PROPERTIES})
endfunction()
