#!/bin/sh
# Usage: library_install.sh BUILD SOURCE
# Installs the library's components of the build tree BUILD into a scratch
# prefix and builds a program of another project against them, as a user
# would: with find_package(talquiro), shared and static, and with
# pkg-config's flags; each program then gives the tool's words
# (tests/library_caller.c), the shared one only through its SONAME.
set -eu
build="$1"
source="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
for component in library development; do
    cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
libdir="$(cd "$prefix" && find . -name libtalquiro.so.0 | sed 's|^\./||; s|/libtalquiro.so.0$||')"
for file in include/talquiro.h "$libdir/libtalquiro.so.0" "$libdir/libtalquiro.so" "$libdir/libtalquiro.a" \
            "$libdir/pkgconfig/talquiro.pc" "$libdir/cmake/talquiro/talquiroConfig.cmake"; do
    if [ ! -e "$prefix/$file" ]; then
        echo "the installed library lacks $file" >&2
        exit 1
    fi
done
cmake -S "$source/tests/library_consumer" -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
mv "$prefix/$libdir/libtalquiro.so" "$scratch/unlinked.so"
LD_LIBRARY_PATH="$prefix/$libdir" "$scratch/consumer/consumer_shared"
"$scratch/consumer/consumer_static"
mv "$scratch/unlinked.so" "$prefix/$libdir/libtalquiro.so"
flags="$(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --define-variable=prefix="$prefix" --cflags --libs talquiro)"
# shellcheck disable=SC2086
cc -o "$scratch/pkg_config_caller" "$source/tests/library_caller.c" $flags
LD_LIBRARY_PATH="$prefix/$libdir" "$scratch/pkg_config_caller"
