# What both Windows toolchains share: Debian's MinGW-w64 cross compilers for
# the target `talquiro_mingw_target` (x86_64-w64-mingw32 or
# i686-w64-mingw32), in their POSIX-threads variant, which has the standard
# library's threads. Every program is linked statically: it needs no DLL
# beyond those of the system, and Wine runs the tests from the build tree as
# they are.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${talquiro_mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${talquiro_mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${talquiro_mingw_target}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${talquiro_mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
