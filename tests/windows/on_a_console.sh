#!/bin/sh
# Usage: on_a_console.sh PROGRAM EMULATOR...
# Runs the Windows program under the emulator on a console: Wine makes the
# pseudo-terminal that script(1) gives it the program's console. Nothing is
# typed, and the terminal's input stays open until the program ends. Ends
# with the program's status; on a failure shows the screen's text.
set -eu
program="$1"
shift
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkfifo "$scratch/keys"
status=0
# exec: the program, not the shell script(1) starts it with, is the terminal's.
script -qefc "exec $* $program" /dev/null <"$scratch/keys" >"$scratch/screen" 2>&1 &
exec 3>"$scratch/keys"
wait $! || status=$?
exec 3>&-
if [ "$status" -ne 0 ]; then
    sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$scratch/screen" >&2
fi
exit "$status"
