# The WebAssembly module and its npm package (TALQUIRO_WASM, set by
# cmake/toolchains/wasm32.cmake), in package/: talquiro.wasm, the library's
# entry (library/talquiro.cpp) and its reader of bytes in memory over the
# core, on the integer arithmetic, which needs no processor feature; no
# platform layer and no C library, only the few C functions that compiled
# code calls (wasm/runtime.cpp). Beside it the ES module wasm/talquiro.mjs
# with its types, package.json, the README and the licence, as npm pack
# takes them. And web/index.html: the page's source with the ES module and
# the module's bytes written into it (web/make_page.mjs, run by Node), so
# that it works from the file system.

find_program(TALQUIRO_NODE node REQUIRED)

# The library's own sources (cmake/library.cmake) on the integer arithmetic.
set(talquiro_module_sources ${talquiro_core_sources} files/memory_blocks.cpp library/talquiro.cpp
    arithmetic/extended_integer.cpp arithmetic/extended_integer_values.cpp arithmetic/use_integer_arithmetic.cpp
    wasm/runtime.cpp)
list(TRANSFORM talquiro_module_sources PREPEND ${PROJECT_SOURCE_DIR}/)

# The module exports its memory, the three functions of library/talquiro.h
# and where the memory above its data and its stack begins, which the ES
# module uses for the amount file's bytes and the line. One thread: the
# arithmetic's fault is a plain value.
set(talquiro_package ${PROJECT_BINARY_DIR}/package)
add_executable(talquiro_module ${talquiro_module_sources})
set_target_properties(talquiro_module PROPERTIES OUTPUT_NAME talquiro SUFFIX .wasm
                      RUNTIME_OUTPUT_DIRECTORY ${talquiro_package})
target_include_directories(talquiro_module PRIVATE ${PROJECT_SOURCE_DIR})
target_compile_options(talquiro_module PRIVATE ${talquiro_core_options})
target_compile_definitions(talquiro_module PRIVATE TALQUIRO_LIBRARY_VERSION="${PROJECT_VERSION}")
target_link_libraries(talquiro_module PRIVATE talquiro_build_flags)
foreach(name IN ITEMS talquiro_words talquiro_message talquiro_version __heap_base)
  target_link_options(talquiro_module PRIVATE LINKER:--export=${name})
endforeach()

configure_file(wasm/package.json.in ${talquiro_package}/package.json @ONLY)
foreach(file IN ITEMS wasm/talquiro.mjs wasm/talquiro.d.ts wasm/README.md LICENSE)
  cmake_path(GET file FILENAME name)
  configure_file(${file} ${talquiro_package}/${name} COPYONLY)
endforeach()

set(talquiro_page ${PROJECT_BINARY_DIR}/web/index.html)
add_custom_command(OUTPUT ${talquiro_page}
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/web
                   COMMAND ${TALQUIRO_NODE} ${PROJECT_SOURCE_DIR}/web/make_page.mjs
                           ${PROJECT_SOURCE_DIR}/web/index.html.in ${PROJECT_SOURCE_DIR}/wasm/talquiro.mjs
                           $<TARGET_FILE:talquiro_module> ${talquiro_page}
                   DEPENDS web/index.html.in web/make_page.mjs wasm/talquiro.mjs talquiro_module
                   VERBATIM)
add_custom_target(talquiro_page ALL DEPENDS ${talquiro_page})
