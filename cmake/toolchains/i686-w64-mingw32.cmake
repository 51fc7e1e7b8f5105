# 32-bit Windows with Debian's MinGW-w64 cross compilers (g++-mingw-w64-i686),
# in their POSIX-threads variant, which has the standard library's threads.
# Every program is linked statically: it needs no DLL beyond those of the
# system, and Wine runs the tests from the build tree as they are.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the test programs under Wine's 32-bit loader (wine32), in a
# 32-bit prefix of the build's own (tools/check-windows starts it once
# before the tests).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(TALQUIRO_WINE NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
  if(TALQUIRO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEARCH=win32 WINEDEBUG=-all ${TALQUIRO_WINE})
  endif()
endif()
