# The flags of the project's own code, carried by the interface library
# talquiro_build_flags that each of its targets links: the warnings (errors
# with TALQUIRO_WERROR), floating point evaluated as written, 64-bit file
# offsets, and on Linux the hardening that Debian's dpkg-buildflags gives
# (stack protector, fortified C library calls, full RELRO with immediate
# binding; position-independent executables through
# CMAKE_POSITION_INDEPENDENT_CODE), and the stack clash protection. The
# processor's control-flow marks (-fcf-protection) are left out: the C
# library's start files of Debian 12 carry none, so no program of it can. Flags the builder gives, such as
# dpkg-buildflags' under debian/rules, come on top of these.

option(TALQUIRO_WERROR "Treat the compiler's warnings as errors (on in tools/check, off for packagers)" OFF)

add_library(talquiro_build_flags INTERFACE)
target_compile_options(talquiro_build_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  $<$<BOOL:${TALQUIRO_WERROR}>:-Werror>
  -ffp-contract=off -fno-fast-math)
# File offsets of 64 bits on 32-bit systems too, so that files of 2 GiB and
# more are read, moved in and cut as everywhere else.
target_compile_definitions(talquiro_build_flags INTERFACE _FILE_OFFSET_BITS=64)

if(NOT WIN32 AND NOT TALQUIRO_DOS AND NOT TALQUIRO_WASM)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES C CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  target_compile_options(talquiro_build_flags INTERFACE -fstack-protector-strong -fstack-clash-protection
                         -Wformat -Werror=format-security)
  target_link_options(talquiro_build_flags INTERFACE LINKER:-z,relro LINKER:-z,now)
  # Fortified calls need an optimised build and do not mix with the
  # sanitizers; a builder who sets a level of its own keeps it.
  if(NOT talquiro_sanitized AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    target_compile_definitions(talquiro_build_flags INTERFACE
      $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=3>)
  endif()
endif()
