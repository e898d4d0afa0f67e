# Shared by the MinGW-w64 toolchain files: set QUORVELS_MINGW_TRIPLE before including this.
# Debian's cross compilers come in a win32 and a posix threads flavour; the posix one gives the
# whole C++ threads library (std::mutex, std::call_once, which GoogleTest uses), and its
# winpthread is linked statically like the C and C++ runtimes, so the program needs no DLL of
# ours.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

set(CMAKE_C_COMPILER ${QUORVELS_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORVELS_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORVELS_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QUORVELS_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUORVELS_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVELS_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static C, C++ and threads runtimes: the executables import only Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Programs built here run on Linux under Wine (CTest and the end-to-end scripts).
find_program(QUORVELS_WINE wine)
if(QUORVELS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVELS_WINE})
endif()
