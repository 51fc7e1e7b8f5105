#!/bin/sh
# Usage: devices_as_files.sh PROGRAM EMULATOR...
# talquiro.exe with a character device for either file: the run's directory
# holds a link to a device of the build machine, which Wine opens as a
# Windows program opens a link to NUL. A device has no identity to compare:
# as TEXTO it takes the line, as MONTO.TXT it is an empty file.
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

[ "$failures" -eq 0 ]
