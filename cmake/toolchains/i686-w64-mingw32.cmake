# 32-bit Windows with Debian's MinGW-w64 cross compilers (g++-mingw-w64-i686);
# what both Windows toolchains share is cmake/mingw_w64_toolchain.cmake.
set(talquiro_mingw_target i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/../mingw_w64_toolchain.cmake)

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
