# 64-bit Windows with Debian's MinGW-w64 cross compilers (g++-mingw-w64-x86-64);
# what both Windows toolchains share is cmake/mingw_w64_toolchain.cmake.
set(talquiro_mingw_target x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
include(${CMAKE_CURRENT_LIST_DIR}/../mingw_w64_toolchain.cmake)

# ctest runs the test programs under Wine, in a prefix of the build's own
# (tools/check-windows starts it once before the tests).
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(TALQUIRO_WINE NAMES wine64 wine HINTS /usr/lib/wine)
  if(TALQUIRO_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all ${TALQUIRO_WINE})
  endif()
endif()
