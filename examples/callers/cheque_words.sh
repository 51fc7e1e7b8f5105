#!/bin/sh
# Usage: cheque_words.sh DIRECTORY AMOUNT
# Writes AMOUNT to MONTO.TXT in DIRECTORY, runs talquiro there and prints the
# words of TEXTO on standard output, without the CR LF that ends the line.
# On a failure it prints the status and talquiro's report on standard error
# and exits with talquiro's status.
#
# Give every cheque a directory of its own: two runs in one directory would
# replace each other's files. The program run is $TALQUIRO if it is set (a
# path that holds from DIRECTORY, such as an absolute one), else talquiro
# from the PATH.
set -eu
if [ "$#" -ne 2 ]; then
    echo "usage: cheque_words.sh DIRECTORY AMOUNT" >&2
    exit 2
fi
cd "$1"
tool="${TALQUIRO:-talquiro}"
cr="$(printf '\r')"

# The amount file: one line, ended by CR LF.
printf '%s\r\n' "$2" > MONTO.TXT

# 70 means that another program holds MONTO.TXT or TEXTO. talquiro has already
# waited about a second for it; wait a moment more and try again, twice.
tries=1
while :; do
    # A TEXTO left by an earlier run must never pass for this run's words.
    # One that cannot be removed is replaced by talquiro, or talquiro fails
    # and says why; either way the status tells.
    rm -f TEXTO 2>/dev/null || :
    # The report comes on standard output. Capturing it also means that
    # standard output is not the terminal, so talquiro never waits for a key.
    if report="$("$tool")"; then
        status=0
    else
        status=$?
    fi
    if [ "$status" -ne 70 ] || [ "$tries" -eq 3 ]; then
        break
    fi
    echo "talquiro: a file is held by another program; trying again" >&2
    tries=$((tries + 1))
    sleep 1
done

if [ "$status" -ne 0 ]; then
    # The report begins with a line end and ends each line with CR LF.
    echo "talquiro failed with status $status" >&2
    printf '%s\n' "$report" | tr -d '\r' | sed '/^$/d' >&2
    exit "$status"
fi

# Status 0: TEXTO holds exactly one line, the words and CR LF. The words may
# end in a blank, which is kept.
IFS= read -r words < TEXTO
printf '%s\n' "${words%"$cr"}"
