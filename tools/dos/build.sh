# The DOS check's builds, sourced by tools/check-dos after tools/lib.sh.

# build_dos: the test programs of tests/dos in $build, the tool for DOS,
# WORDS.COM and the DOS zip in $tool_build, and the host's talquiro and
# talquiro_digest_native, which the DOS answers are compared with, in
# $host_build. The DOS builds are configured afresh, so that an older tree's
# flags never outlive the toolchain's.
build_dos() {
    build=build/dos-tests
    cmake --fresh -S tests/dos -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/i386-dos.cmake" \
          -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j "$jobs"
    tool_build=build/dos-tool
    cmake --fresh -S . -B "$tool_build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/i386-dos.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DTALQUIRO_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$tool_build" -j "$jobs"
    (cd "$tool_build" && cpack >/dev/null)
    host_build=build/dos-host
    cmake -S . -B "$host_build" -DCMAKE_BUILD_TYPE=Release -DTALQUIRO_WERROR=ON >/dev/null
    cmake --build "$host_build" -j "$jobs" --target talquiro talquiro_digest_native
}
