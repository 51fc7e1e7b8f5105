#!/bin/sh
# Usage: command_line.sh SYSTEM VERSION PROGRAM [EMULATOR...]
# The first argument of talquiro's command line, SYSTEM being posix or
# windows: --help (and /? on Windows) and --version answer on standard
# output with the system's line ends, end with 0 and touch no file, on a
# terminal too, where a run without the amount file would wait for a key;
# every other argument, and every argument after the first, is ignored and
# the words are written as without it.
set -eu
system="$1"
version="$2"
program="$3"
shift 3
emulator="$*"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "$*" >&2
    failures=$((failures + 1))
}
if [ "$system" = windows ]; then line_end='\r\n'; slash=usage; else line_end='\n'; slash=conversion; fi

# run ARGUMENTS...: runs talquiro in a fresh directory beside an amount
# file and an old result file; leaves its output in $scratch/output and
# its status in $status.
run() {
    rm -rf "$scratch/run"
    mkdir "$scratch/run"
    printf '5' >"$scratch/run/MONTO.TXT"
    printf 'old' >"$scratch/run/TEXTO"
    status=0
    # shellcheck disable=SC2086
    (cd "$scratch/run" && exec $emulator "$program" "$@" </dev/null >"$scratch/output" 2>"$scratch/errors") ||
        status=$?
}

# The expected output of each request.
printf "talquiro $version$line_end" >"$scratch/version"
long="--help$(printf '%040d' 0)"
# Each case: the arguments, then what they ask for.
while read -r expected arguments; do
    # shellcheck disable=SC2086
    set -- $arguments
    [ "$expected" = slash ] && expected="$slash"
    run "$@"
    what="talquiro $arguments"
    [ "$status" -eq 0 ] || fail "$what ended with $status"
    [ ! -s "$scratch/errors" ] || fail "$what wrote to standard error: $(cat "$scratch/errors")"
    case "$expected" in
    usage | version)
        [ "$(ls "$scratch/run" | tr '\n' ' ')" = "MONTO.TXT TEXTO " ] &&
            [ "$(cat "$scratch/run/TEXTO")" = old ] || fail "$what touched the files: $(ls "$scratch/run")"
        ;;
    conversion)
        [ ! -s "$scratch/output" ] || fail "$what printed: $(cat "$scratch/output")"
        [ "$(od -An -c "$scratch/run/TEXTO" | tr -d ' \n')" = '$CINCO\r\n' ] ||
            fail "$what did not write the words: $(od -An -c "$scratch/run/TEXTO")"
        ;;
    esac
    case "$expected" in
    usage)
        # The usage's first line, every line with the system's line end, and
        # the requests it names.
        { [ "$(head -n 1 "$scratch/output")" = "$(printf "Usage: talquiro$line_end" | head -n 1)" ] &&
            [ "$(grep -c "$(printf "$line_end" | head -c 1 | tr -d '\n')\$" "$scratch/output")" -eq \
              "$(wc -l <"$scratch/output")" ] &&
            grep -q -- '--version' "$scratch/output" &&
            { [ "$slash" = conversion ] || grep -q '/?' "$scratch/output"; }; } ||
            fail "$what printed as its usage:
$(od -c "$scratch/output")"
        if [ "$system" = posix ] && grep -q "$(printf '\r')" "$scratch/output"; then
            fail "$what printed CR on a system whose lines end with LF"
        fi
        ;;
    version)
        cmp -s "$scratch/output" "$scratch/version" || fail "$what printed: $(od -c "$scratch/output")"
        ;;
    esac
done <<CASES
usage --help
usage --help --version
version --version
version --version --help
slash /?
conversion
conversion x --help
conversion x --version
conversion -h
conversion --HELP
conversion --helpme
conversion --versio
conversion -help
conversion $long
CASES
run ''
[ "$status" -eq 0 ] && [ ! -s "$scratch/output" ] || fail "talquiro '' ended with $status after: $(cat "$scratch/output")"

# On a terminal, with no amount file, a request still waits for nothing:
# script(1) gives the run one. Wine draws the console's text with cursor
# moves in place of blanks, so the screen is looked at without escapes and
# blanks.
for request in --help --version; do
    rm -rf "$scratch/run"
    mkdir "$scratch/run"
    status=0
    (cd "$scratch/run" && timeout 20 script -qefc "exec $emulator $program $request" /dev/null) \
        </dev/null >"$scratch/screen" 2>&1 || status=$?
    screen="$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$scratch/screen" | tr -d ' \r\n')"
    case "$request" in --help) shown=Usage:talquiro ;; *) shown="talquiro$version" ;; esac
    [ "$status" -eq 0 ] && [ -z "$(ls "$scratch/run")" ] && case "$screen" in *"$shown"*) true ;; *) false ;; esac &&
        case "$screen" in *returntosystem*) false ;; *) true ;; esac ||
        fail "talquiro $request on a terminal ended with $status after: $screen"
done

[ "$failures" -eq 0 ]
