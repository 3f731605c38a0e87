# Cross-compiles Kuzo for 64-bit Windows with Debian's mingw-w64 (the posix-threads compilers, whose
# C++ runtime has std::thread) and runs what the build and CTest run under Wine.
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KUZO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KUZO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KUZO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KUZO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KUZO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in: the .exe needs nothing but the DLLs of Windows itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# A release carries no symbols, as the Debian package strips its programs.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")

# Each program that the build or CTest runs (test discovery, the tests) runs under Wine, in a
# prefix of its own inside the build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh
                                  ${CMAKE_BINARY_DIR}/wineprefix)
