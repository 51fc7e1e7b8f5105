#!/bin/sh
# Usage: linked_files.sh PROGRAM EMULATOR...
# talquiro.exe with a link of the build machine for either file, which Wine
# follows as Windows follows a symbolic link. A link to a device is opened as
# a Windows program opens NUL: a device has no identity to compare, and as
# TEXTO it takes the line, as MONTO.TXT it is an empty file. A loop of links
# leads to no file.
set -eu
program="$1"
shift
emulator="$*"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# run_case NAME STATUS REPORT TEXTO SETUP: runs talquiro in a fresh
# directory after the shell commands SETUP; REPORT is the message of the
# report, or "" for none; TEXTO what a regular TEXTO holds afterwards.
run_case() {
    rm -rf "$scratch/run"
    mkdir "$scratch/run"
    (cd "$scratch/run" && eval "$5")
    status=0
    (cd "$scratch/run" && exec $emulator "$program") >"$scratch/output" 2>"$scratch/errors" || status=$?
    report="$(tr -d '\r' <"$scratch/output" | sed -n 's/ in module TALQUIRO at address [0-9A-F]\{4\}:[0-9A-F]\{4\}$//p')"
    texto=""
    if [ -f "$scratch/run/TEXTO" ] && [ ! -L "$scratch/run/TEXTO" ]; then texto="$(tr -d '\r' <"$scratch/run/TEXTO")"; fi
    if [ "$status" != "$2" ] || [ "$report" != "$3" ] || [ "$texto" != "$4" ] || [ -s "$scratch/errors" ]; then
        echo "$1: status $status, report [$report], TEXTO [$texto], expected $2, [$3], [$4]" >&2
        cat "$scratch/errors" >&2
        failures=$((failures + 1))
    fi
}

run_case "MONTO.TXT a link to the null device" 62 "Input past end of file" "old words" \
    'ln -s /dev/null MONTO.TXT; printf "old words\r\n" >TEXTO'
run_case "TEXTO a link to the null device" 0 "" "" \
    'printf 5 >MONTO.TXT; ln -s /dev/null TEXTO'
run_case "TEXTO a link to another device" 0 "" "" \
    'printf 5 >MONTO.TXT; ln -s /dev/zero TEXTO'
run_case "both files links to the null device" 62 "Input past end of file" "" \
    'ln -s /dev/null MONTO.TXT; ln -s /dev/null TEXTO'
run_case "MONTO.TXT a loop of links" 76 "Path not found" "old words" \
    'ln -s LOOP MONTO.TXT; ln -s MONTO.TXT LOOP; printf "old words\r\n" >TEXTO'
run_case "TEXTO a loop of links" 76 "Path not found" "" \
    'printf 5 >MONTO.TXT; ln -s TEXTO TEXTO'

[ "$failures" -eq 0 ]
