#!/bin/sh
# Usage: run_caller.sh [--windows WINE | --emulator EMULATOR] TALQUIRO CALLER...
#        run_caller.sh --library CALLER...
# Runs a caller example (CALLER..., given DIRECTORY AMOUNT) against the
# talquiro binary TALQUIRO, each case in a scratch directory of its own that
# holds a TEXTO left by an earlier run: the words of a few amounts, one
# failure's status and report, and the retry while another program holds a
# file for longer than talquiro waits.
#   --windows   CALLER is a Windows program run under WINE (a command, its
#               words apart by blanks): the directory and TALQUIRO are given
#               as Windows paths, and the file is held by a Windows program.
#   --emulator  TALQUIRO is run through EMULATOR (qemu-aarch64 for arm64).
#   --library   CALLER calls the library in its own process, given AMOUNT
#               alone: the same words and failure, its report the failure's
#               status and message; no file, so nothing to hold.
set -eu
windows=no
wine=""
emulator=""
library=no
while :; do
    case "$1" in
    --windows) windows=yes; wine="$2"; shift 2 ;;
    --emulator) emulator="$2"; shift 2 ;;
    --library) library=yes; shift; set -- "" "$@" ;;
    *) break ;;
    esac
done
# The callers run talquiro from the cheque's directory: its absolute path.
if [ "$library" = no ]; then
    tool="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
fi
shift
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0

# The path of a scratch file as the caller sees it: Wine shows the build
# machine's root as drive Z:.
caller_path() {
    if [ "$windows" = yes ]; then
        # shellcheck disable=SC1003
        printf 'Z:%s' "$1" | tr / '\\'
    else
        printf '%s' "$1"
    fi
}
if [ "$library" = no ] && [ -n "$emulator" ]; then
    printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$emulator" "$tool" > "$scratch/talquiro"
    chmod +x "$scratch/talquiro"
    tool="$scratch/talquiro"
fi
if [ "$library" = no ]; then
    TALQUIRO="$(caller_path "$tool")"
    export TALQUIRO
    # A caller that runs talquiro from the PATH finds it there too.
    if [ "$windows" = no ]; then
        PATH="$(dirname "$tool"):$PATH"
    fi
fi

# The caller's lines as text: CR LF and LF alike end a line, the report's
# empty lines are left out, and the first half of a failure address, where
# the system placed the program, is left out too. A caller of the library
# prints no report of the tool, and no CR: one is kept, to be seen.
lines() {
    if [ "$library" = yes ]; then
        cat "$1"
    else
        tr -d '\r' < "$1" | sed -e '/^$/d' -e 's/ at address [0-9A-F]\{4\}:/ at address ....:/'
    fi
}

# fail CASE WHAT: says what differs and counts it.
fail() {
    echo "$1: $2" >&2
    failures=$((failures + 1))
}

# expect CASE STATUS OUT ERR: compares the status and lines of the last run.
expect() {
    if [ "$status" != "$2" ]; then
        fail "$1" "status $status, expected $2"
    fi
    if [ "$(lines "$scratch/out")" != "$3" ]; then
        fail "$1" "output [$(lines "$scratch/out")], expected [$3]"
    fi
    if [ "$(lines "$scratch/err")" != "$4" ]; then
        fail "$1" "errors [$(lines "$scratch/err")], expected [$4]"
    fi
}

# A directory of its own for CASE, with the TEXTO of an earlier run in it.
case_directory() {
    mkdir "$scratch/$1"
    printf '  $  WORDS OF AN EARLIER RUN\r\n' > "$scratch/$1/TEXTO"
}

# Runs the caller on $amount in the directory of $case; a caller of the
# library from that directory, on $amount alone.
run() {
    status=0
    if [ "$library" = yes ]; then
        (cd "$scratch/$case" && "$@" "$amount") > "$scratch/out" 2> "$scratch/err" || status=$?
    else
        "$@" "$(caller_path "$scratch/$case")" "$amount" > "$scratch/out" 2> "$scratch/err" || status=$?
    fi
}

# check_texto CASE WORDS: TEXTO holds the words and CR LF after a run of
# talquiro; a caller of the library leaves the earlier run's TEXTO alone.
check_texto() {
    texto="$(cat "$scratch/$1/TEXTO" 2>/dev/null || :)"
    if [ "$library" = yes ]; then
        set -- "$1" "  $  WORDS OF AN EARLIER RUN"
    fi
    if [ "$texto" != "$(printf '%s\r' "$2")" ]; then
        fail "$1" "TEXTO holds [$texto]"
    fi
}

# The words end at the bar: those without cents end with a blank.
while IFS='|' read -r case amount words; do
    case_directory "$case"
    run "$@"
    expect "$amount" 0 "$words" ""
    check_texto "$case" "$words"
done <<'CASES'
cents|1234.56|  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100
cents_alone|0.5|  $  CON 50/100
million|1000000|  $  UN MILLON DE 
largest|999999999999.99|  $  NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 99/100
CASES

# 10^12 has no words: the status and the report, and the old TEXTO is gone,
# so nothing can read it for this amount's words.
case=overflow amount=1000000000000
case_directory "$case"
run "$@"
if [ "$library" = yes ]; then
    expect "$amount" 6 "" "talquiro failed with status 6
Overflow"
    check_texto "$case" ""
    [ "$failures" -eq 0 ]
    exit
fi
expect "$amount" 6 "" "talquiro failed with status 6
Overflow in module TALQUIRO at address ....:0030"
if [ -e "$scratch/$case/TEXTO" ]; then
    fail "$amount" "a TEXTO is left after the failure"
fi

# waits up to 30 seconds for COMMAND to succeed; fails otherwise.
wait_for() {
    tenths=0
    until "$@"; do
        tenths=$((tenths + 1))
        [ "$tenths" -lt 300 ] || return 1
        sleep 0.1
    done
}

# hold DIRECTORY: starts another program that holds a file of DIRECTORY,
# keeping talquiro out, until the file release appears in the scratch
# directory; returns once the file is held. On Linux it holds MONTO.TXT under
# an exclusive lock. On Windows it keeps TEXTO open for writing (cmd's
# redirection), so that the caller cannot remove it either.
hold() {
    if [ "$windows" = no ]; then
        : > "$1/MONTO.TXT"
        # shellcheck disable=SC2016
        flock --exclusive "$1/MONTO.TXT" \
            sh -c 'touch "$1/locked"; until [ -e "$1/release" ]; do sleep 0.1; done' sh "$scratch" &
    else
        printf '@echo off\r\ntype nul > "%%~1\\locked"\r\n:wait\r\nif exist "%%~1\\release" exit /b 0\r\nping -n 1 127.0.0.1 > nul\r\ngoto wait\r\n' \
            > "$scratch/hold.cmd"
        # shellcheck disable=SC2086
        $wine cmd /c "$(caller_path "$scratch/hold.cmd") $(caller_path "$scratch") > $(caller_path "$1/TEXTO")" &
    fi
    holder=$!
    if ! wait_for test -e "$scratch/locked"; then
        echo "the other program never held the file" >&2
        exit 1
    fi
}

# The caller meets 70 once, says that it tries again, and once the file is
# let go the next try succeeds.
case=held amount=1234.56
case_directory "$case"
hold "$scratch/$case"
status=0
"$@" "$(caller_path "$scratch/$case")" "$amount" > "$scratch/out" 2> "$scratch/err" &
caller=$!
wait_for grep -q 'trying again' "$scratch/err" || fail "$case" "the caller never tried again"
touch "$scratch/release"
wait "$holder"
wait "$caller" || status=$?
# The file may be held during one more try on a busy machine: the same line again.
retries="$(lines "$scratch/err" | sort -u)"
printf '%s\n' "$retries" > "$scratch/err"
expect "$case" 0 "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100" \
    "talquiro: a file is held by another program; trying again"

[ "$failures" -eq 0 ]
