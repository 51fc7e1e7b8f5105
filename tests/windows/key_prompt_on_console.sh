#!/bin/sh
# Usage: key_prompt_on_console.sh PROGRAM EMULATOR...
# talquiro.exe on a console: Wine makes a pseudo-terminal the console of the
# program it runs, and script(1) gives the run one, passing the keys it reads
# from its standard input. Wine draws the console's text with cursor moves in
# place of blanks, so the screen is compared without escapes and blanks.
set -eu
program="$1"
shift
# script(1) runs the command through $SHELL, which may stay as the parent of
# the program and die of the terminal's signals itself: exec leaves the
# program alone on the terminal, whatever the shell.
command="exec $* $program"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/run"
failures=0

# on_console LIMIT KEYS: runs talquiro in the scratch directory on a
# terminal for at most LIMIT seconds, KEYS being the shell commands that
# type; leaves the screen's text in $screen and the status in $status.
on_console() {
    status=0
    (eval "$2") 2>/dev/null | (cd "$scratch/run" && timeout "$1" script -qefc "$command" /dev/null) \
        >"$scratch/screen" 2>"$scratch/errors" || status=$?
    screen="$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$scratch/screen" | tr -d ' \r\n')"
}

expect() {
    if [ "$1" != "$2" ]; then
        echo "$3: got [$1], expected [$2]" >&2
        failures=$((failures + 1))
    fi
}

# What the tty echoed before Wine took it over may come first.
report_pattern='^(abc)?FilenotfoundinmoduleTALQUIROataddress[0-9A-F]{4}:0019Hitanykeytoreturntosystem$'
shows_report() {
    if printf '%s' "$screen" | grep -Eq "$report_pattern"; then echo yes; else echo "no: $screen"; fi
}

# Types the key a second after the prompt shows (at most 30 s on).
after_prompt='for i in $(seq 150); do
    sed "s/\x1b\[[0-9;?]*[A-Za-z]//g" "$scratch/screen" | tr -d " \r\n" | grep -q returntosystem && break
    sleep 0.2
done
sleep 1'

on_console 40 "$after_prompt; printf y"
expect "$status" 53 "a failure on the console ends after a key with its status"
expect "$(shows_report)" yes "the report and the prompt on the console"

# Keys struck before the prompt are discarded, and then the run waits.
on_console 8 'printf abc; sleep 9'
expect "$status" 124 "keys struck before the prompt do not end the wait"
expect "$(shows_report)" yes "the report and the prompt before the wait"

# Wine's console turns Ctrl-C into a break even while the wait has made it
# an ordinary key, which the console of Windows does: the run then ends as a
# break ends a console program (0xC000013A, of which Linux sees the low
# byte), never with a status that reads as success.
on_console 40 "$after_prompt; printf '\\003'"
expect "$status" 58 "Ctrl-C during the wait"

# A successful run shows nothing on the console and waits for nothing.
printf '5' >"$scratch/run/MONTO.TXT"
on_console 30 'sleep 5'
expect "$status" 0 "a successful run on the console"
expect "$screen" "" "the console after a successful run"
expect "$(od -An -c "$scratch/run/TEXTO" | tr -d ' \n')" '$CINCO\r\n' "the result file of the run on the console"

[ "$failures" -eq 0 ]
