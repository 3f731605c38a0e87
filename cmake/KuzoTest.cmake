# kuzo_add_test(NAME SOURCES... [LIBS ...]): one GoogleTest executable, registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

function(kuzo_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE kuzo_test_support ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    # A test that hangs (a pipe opened by mistake, a question nobody answers) fails after two minutes.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
