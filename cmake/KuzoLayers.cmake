# kuzo_add_layer(TARGET FOLDER SOURCES... [USES LIBRARY...]): the static library of one layer of
# the code, the sources of FOLDER. Its headers are seen through a folder of its own in the build,
# which holds only FOLDER's headers; a library that links it sees them too, so a layer sees its own
# headers and those of the layers that it uses, and an include of any other fails to build.
function(kuzo_add_layer target folder)
    cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    set(root ${PROJECT_BINARY_DIR}/layers/${target})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder}
         ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    foreach(header IN LISTS headers)
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${root}/${folder}/${header}
             SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${ARG_USES} PRIVATE kuzo_warnings)
endfunction()
