# The pieces the project's scripts share. A script sources it from the top of
# the tree: cd "$(dirname "$0")/.." && . tools/lib.sh

# The machines are shared: two jobs at most.
jobs="$(nproc)"
if [ "$jobs" -gt 2 ]; then jobs=2; fi

# The times written into what a build makes (the file times in the packages,
# the compressed documents) are those of the last commit, so that two builds
# of one commit give the same bytes; a tree without its history (an unpacked
# source package) takes the date of the changelog's top entry.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
        SOURCE_DATE_EPOCH="$(git log -1 --format=%ct)"
    else
        SOURCE_DATE_EPOCH="$(dpkg-parsechangelog -l debian/changelog -S Timestamp)"
    fi
    export SOURCE_DATE_EPOCH
fi

# make_scratch: a directory of the script's own in $scratch, removed when the
# script ends.
make_scratch() {
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
}

# cache_value BUILD NAME: the value of NAME in BUILD/CMakeCache.txt, a list's
# items apart by blanks (the emulator and its arguments, for one).
cache_value() {
    awk -v name="$2" 'index($0, name ":") == 1 { sub(/^[^=]*=/, ""); gsub(";", " "); print }' "$1/CMakeCache.txt"
}
