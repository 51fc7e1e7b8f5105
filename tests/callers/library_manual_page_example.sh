#!/bin/sh
# Usage: library_manual_page_example.sh MANUAL_PAGE COMPILER FLAGS... -- RUNNER...
# Takes the C program of the library's manual page's EXAMPLES, as the reader
# sees it (rendered by groff), builds it with COMPILER, FLAGS... (what finds
# the library) after the source, and runs RUNNER... with the program added:
# the caller's command, as run_caller.sh --library takes it.
set -eu
manual_page="$1"
compiler="$2"
shift 2
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
flags=""
while [ "$1" != "--" ]; do
    flags="$flags $1"
    shift
done
shift
# The program runs from its first line to the brace that ends main, indented
# by the seven columns of the section's text.
groff -man -T ascii -P -cbou "$manual_page" |
    awk '/^EXAMPLES/ { section = 1 } section && /^       #include/ { code = 1 }
         code { print substr($0, 8) } code && /^       }$/ { exit }' > "$scratch/words.c"
if ! grep -q '^int main' "$scratch/words.c"; then
    echo "$manual_page shows no C program under EXAMPLES" >&2
    exit 1
fi
# shellcheck disable=SC2086
"$compiler" -Wall -Wextra -Werror -o "$scratch/words" "$scratch/words.c" $flags
"$@" "$scratch/words"
