# The library, libtalquiro: the core's words of the amount file's bytes,
# with no platform code (library/talquiro.cpp, files/memory_blocks.cpp), in
# a shared library (libtalquiro.so.ABI.MINOR.PATCH, the SONAME with the ABI's
# major version; talquiro.dll on Windows, with its import library) and, on
# Linux, a static one (libtalquiro.a); with talquiro.pc and a CMake package.
# The tool does not use it: it links the core statically.

include(GNUInstallDirs)

# The major version of the library's interface: it changes only when a
# program built against the library would no longer run with the new one.
set(TALQUIRO_ABI_MAJOR 0)

set(talquiro_library_sources ${talquiro_core_sources} files/memory_blocks.cpp library/talquiro.cpp)
list(TRANSFORM talquiro_library_sources PREPEND ${PROJECT_SOURCE_DIR}/)
set(talquiro_native_sources arithmetic/extended_native.cpp arithmetic/use_native_arithmetic.cpp)
set(talquiro_integer_sources arithmetic/extended_integer.cpp arithmetic/extended_integer_values.cpp
    arithmetic/use_integer_arithmetic.cpp)

# talquiro_library(NAME TYPE BACKEND): the library as TYPE (SHARED or
# STATIC) on the extended arithmetic of BACKEND, named libtalquiro. Its own
# objects, compiled with hidden visibility and a fault kept for each thread;
# only the functions the header marks are seen outside.
function(talquiro_library name type backend)
  list(TRANSFORM talquiro_${backend}_sources PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE backend_sources)
  add_library(${name} ${type} ${talquiro_library_sources} ${backend_sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/library>
                             $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_options(${name} PRIVATE ${talquiro_core_options})
  target_compile_definitions(${name} PRIVATE TALQUIRO_BUILDING_LIBRARY TALQUIRO_MANY_THREADS
                             TALQUIRO_LIBRARY_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${name} PRIVATE $<BUILD_INTERFACE:talquiro_build_flags>)
  set_target_properties(${name} PROPERTIES OUTPUT_NAME talquiro CXX_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON)
  if(type STREQUAL "SHARED")
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${TALQUIRO_ABI_MAJOR})
    # Nothing is left undefined that the C library does not give: a call of
    # the platform layer would fail this link. The run time of the
    # compiler's helpers is linked in, so that the library needs the C
    # library alone.
    if(WIN32)
      target_link_options(${name} PRIVATE -static)
    else()
      # A sanitizer's run time is the program's to load: its calls stay
      # undefined in the library.
      if(NOT talquiro_sanitized)
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
      endif()
      target_link_options(${name} PRIVATE LINKER:--as-needed -static-libgcc -static-libstdc++
                          LINKER:--version-script=${PROJECT_SOURCE_DIR}/library/talquiro.map)
      set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/library/talquiro.map)
    endif()
  else()
    # A static library holds objects that any compiler's link can take, not
    # the intermediate code of this compiler's link-time optimisation.
    set_target_properties(${name} PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  endif()
endfunction()

talquiro_library(talquiro_library SHARED ${talquiro_backend})
set_target_properties(talquiro_library PROPERTIES EXPORT_NAME talquiro)
if(WIN32)
  # talquiro.dll, beside its import library libtalquiro.dll.a.
  set_target_properties(talquiro_library PROPERTIES PREFIX "")
endif()
set(talquiro_library_targets talquiro_library)
if(NOT WIN32)
  talquiro_library(talquiro_library_static STATIC ${talquiro_backend})
  set_target_properties(talquiro_library_static PROPERTIES EXPORT_NAME talquiro_static)
  list(APPEND talquiro_library_targets talquiro_library_static)
endif()

include(CMakePackageConfigHelpers)
if(WIN32)
  # The zip holds the DLL beside the tool, its import library and the
  # header (cmake/packaging_windows.cmake).
  return()
endif()
install(TARGETS ${talquiro_library_targets} EXPORT talquiroTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(FILES library/talquiro.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
configure_file(library/talquiro.pc.in talquiro.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/talquiro.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)
set(talquiro_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/talquiro)
install(EXPORT talquiroTargets NAMESPACE talquiro:: DESTINATION ${talquiro_package_dir} COMPONENT development)
configure_file(library/talquiroConfig.cmake.in talquiroConfig.cmake COPYONLY)
write_basic_package_version_file(talquiroConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/talquiroConfig.cmake ${PROJECT_BINARY_DIR}/talquiroConfigVersion.cmake
        DESTINATION ${talquiro_package_dir} COMPONENT development)
