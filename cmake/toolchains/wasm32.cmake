# Cross build for WebAssembly (wasm32) with Debian's clang (clang-14) and
# lld's wasm-ld (lld-14): the module talquiro.wasm, the words of an amount
# file's bytes for Node and the browser (cmake/wasm_module.cmake).
# The headers of the language's freestanding part come from Debian's libc++
# for wasm32 (libc++-14-dev-wasm32) over the C headers of wasi-libc, which
# its configuration needs; no library of either is linked, and the module
# imports nothing. The copies of memory that the compiler makes are the
# engine's own bulk-memory instructions (-mbulk-memory: memory.copy and
# memory.fill), which every current engine has.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_AR llvm-ar-14)
set(CMAKE_RANLIB llvm-ranlib-14)
# What the project builds for WebAssembly: cmake/wasm_module.cmake.
set(TALQUIRO_WASM ON)

# Every build type builds the same module, optimised for speed, without
# assertions, which the module has nowhere to report.
foreach(type DEBUG RELEASE MINSIZEREL RELWITHDEBINFO)
  foreach(language C CXX)
    set(CMAKE_${language}_FLAGS_${type} "-DNDEBUG" CACHE STRING "The module's flags are the toolchain's own" FORCE)
  endforeach()
endforeach()
set(talquiro_wasm_flags "-O2 -flto -ffreestanding -mbulk-memory -ffunction-sections -fdata-sections")
set(CMAKE_C_FLAGS_INIT "${talquiro_wasm_flags}")
set(CMAKE_CXX_FLAGS_INIT "${talquiro_wasm_flags} -fno-exceptions -fno-rtti -fno-threadsafe-statics")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-O2 -flto -Wl,-mllvm,-inline-threshold=1000 -nostdlib -Wl,--no-entry -Wl,--gc-sections -Wl,--strip-all")

# No program of this build runs on the host: compile checks only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
