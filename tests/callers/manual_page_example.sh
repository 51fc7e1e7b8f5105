#!/bin/sh
# Usage: manual_page_example.sh MANUAL_PAGE RUNNER...
# Takes the shell script of the manual page's EXAMPLES, as the reader sees
# it (rendered by groff), and runs RUNNER... with `sh SCRIPT` added: the
# script's command, as run_caller.sh takes it.
set -eu
manual_page="$1"
shift
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The script runs from its first line to the empty line after it, indented
# by the seven columns of the section's text.
groff -man -T ascii -P -cbou "$manual_page" |
    awk '/^EXAMPLES/ { section = 1 } section && /^       #!\/bin\/sh$/ { code = 1 }
         code && /^$/ { exit } code { print substr($0, 8) }' > "$scratch/cheque_words.sh"
if [ ! -s "$scratch/cheque_words.sh" ]; then
    echo "$manual_page shows no shell script under EXAMPLES" >&2
    exit 1
fi
"$@" sh "$scratch/cheque_words.sh"
