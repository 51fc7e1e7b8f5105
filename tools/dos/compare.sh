# The DOS check's comparisons of what each run left with what it must,
# sourced by tools/check-dos after tools/lib.sh and tools/dos/drive.sh. A
# failure is told at once and the check goes on; $failed says whether any
# was told.

failed=0
fail() {
    echo "check-dos: $*" >&2
    failed=1
}

# The words of 1234.56, as the result file holds them.
words="$(printf '  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100\r\n')"

# holds FILE TEXT: FILE holds TEXT, but for the line feed that ends it.
holds() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
# check_status FILE STATUS WHAT: RUNEXIT.COM's record FILE tells an ending
# by the program with STATUS; else the failure of WHAT.
check_status() {
    holds "$1" "$(printf '%s 0\r' "$2")" || fail "$3 ended with \"$(cat "$1" 2>/dev/null)\", not with status $2"
}
# check_expected FILE EXPECTED WHAT: FILE holds the lines of EXPECTED as DOS's
# text; else the failure of WHAT, and the difference.
check_expected() {
    if ! dos_text <"$2" | cmp -s - "$1"; then
        fail "$3 differ from $2:"
        tr -d '\r' <"$1" | diff "$2" - >&2 || true
    fi
}
# The address's base is where the system placed the program.
without_base() { sed 's/ at address [0-9A-F]\{4\}:/ at address XXXX:/' "$1"; }
# what_is FILE: its bytes, "a directory" or "none".
what_is() {
    if [ -d "$1" ]; then echo 'a directory'; elif [ -f "$1" ]; then od -An -c "$1"; else echo none; fi
}
# screen_of FILE: the screen's lines without their trailing blanks.
screen_of() { tr -d '\r' <"$1" | sed 's/ *$//'; }
# check_run DIRECTORY STATUS REPORT TEXTO WHAT: the tool's run in DIRECTORY
# left STATUS in STATUS.TXT (RUNEXIT.COM's record, "0 0" for status 0, or
# the batch file's "255"), REPORT in OUTPUT.TXT (printf's escapes; the
# address's base aside) and TEXTO in TEXTO (but for its last line feed);
# else the failure of WHAT.
check_run() {
    holds "$1/STATUS.TXT" "$(printf '%s\r' "$2")" &&
        [ "$(without_base "$1/OUTPUT.TXT" 2>/dev/null | od -An -c)" = "$(printf "$3" | od -An -c)" ] &&
        holds "$1/TEXTO" "$4" ||
        fail "$5: the tool ended with \"$(cat "$1/STATUS.TXT" 2>/dev/null)\" after \"$(cat "$1/OUTPUT.TXT" 2>/dev/null)\", TEXTO $(what_is "$1/TEXTO")"
}

# run_host_cases: the host's talquiro in each case's copy in $scratch/host,
# as the same user as DOSBox's, its status kept in STATUS.TXT.
run_host_cases() {
    as_user=""
    if [ "$(id -u)" -eq 0 ]; then as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"; fi
    host_tool="$PWD/$host_build/talquiro"
    number=1
    while [ "$number" -le "$case_count" ]; do
        status=0
        (cd "$scratch/host/T$number" && $as_user "$host_tool" >OUTPUT.TXT) || status=$?
        echo "$status" >"$scratch/host/T$number/STATUS.TXT"
        number=$((number + 1))
    done
}

# compare_programs: the test programs' runs in DOSBox's first start.
compare_programs() {
    for smoke in SMOKE SMOKE2 TWOSMOKE; do
        directory="$drive/$smoke"
        check_status "$directory/STATUS.TXT" 7 "$smoke: the smoke test"
        check_expected "$directory/OUTPUT.TXT" tests/dos/platform_smoke.expected "$smoke: the smoke test's answers"
        cmp -s "$directory/SMOKE.IN" "$directory/SMOKE.OUT" || fail "$smoke: SMOKE.OUT is not a copy of SMOKE.IN"
        holds "$directory/CUT.TXT" abc || fail "$smoke: CUT.TXT holds \"$(cat "$directory/CUT.TXT")\", not abc"
        holds "$directory/APPEND.TXT" "$(printf 'old\r\n+\r\n')" || fail "$smoke: APPEND.TXT was not appended to"
    done
    check_status "$drive/DISKS.TXT" 9 "the small disks' test"
    check_expected "$drive/DISKS.OUT" tests/dos/small_disks.expected "the small disks' answers"
    check_status "$drive/HANDLERS.TXT" 0 "the handlers' test"
    check_expected "$drive/HANDLERS.OUT" tests/dos/handlers.expected "the handlers' answers"
    check_expected "$drive/RETRY.OUT" tests/dos/retry_time.expected "the retry's answers"
    holds "$drive/CLOSED.TXT" "$(printf 'handle 05\r')" ||
        fail "with standard input and output closed a file opened as \"$(cat "$drive/CLOSED.TXT" 2>/dev/null)\", not as handle 05"
    [ -f "$drive/DOS1.OUT" ] && [ ! -s "$drive/DOS1.OUT" ] || fail "on DOS 1 the smoke test printed something"
    check_status "$drive/KEYWAIT.TXT" 3 "the key wait"
    holds "$drive/KEYSLEFT.TXT" "$(printf '00\r')" ||
        fail "after the key wait $(cat "$drive/KEYSLEFT.TXT" 2>/dev/null) keys were left waiting, not 00"
    [ "$(head -n 1 "$drive/SCREEN.TXT" | tr -d '\r' | sed 's/ *$//')" = "waiting:key" ] ||
        fail "the screen after the key wait begins \"$(head -n 1 "$drive/SCREEN.TXT")\", not \"waiting:key\""
    holds "$drive/NOWAIT.OUT" "$(printf 'no console\r')" ||
        fail "the key wait with standard input on NUL printed \"$(cat "$drive/NOWAIT.OUT" 2>/dev/null)\""
}

# compare_keys: the key wait's runs on keystrokes of character 0.
compare_keys() {
    for key_case in $key_cases; do
        number="${key_case%%:*}"
        keys="${key_case#*:}"
        keys="${keys%:*}"
        check_status "$keys_drive/WAIT$number.TXT" 3 "the key wait on $keys"
        holds "$keys_drive/LEFT$number.TXT" "$(printf '%s\r' "${key_case##*:}")" ||
            fail "after the key wait on $keys $(cat "$keys_drive/LEFT$number.TXT" 2>/dev/null) bytes were left waiting, not ${key_case##*:}"
    done
}

# compare_tool_cases DRIVE LABEL [SKIPPED]: each case's status, report and
# TEXTO in DRIVE\Tn against the host's run, but the cases named in SKIPPED
# ("T77 T78"); LABEL begins each failure's message.
compare_tool_cases() {
    number=0
    while [ "$number" -lt "$case_count" ]; do
        number=$((number + 1))
        case " ${3:-} " in *" T$number "*) continue ;; esac
        dos="$1/T$number"
        host="$scratch/host/T$number"
        amount="$(what_is "$cases/T$number/MONTO.TXT" | head -c 60)"
        holds "$dos/STATUS.TXT" "$(printf '%s 0\r' "$(cat "$host/STATUS.TXT")")" ||
            fail "${2}T$number ($amount): DOS ended with \"$(cat "$dos/STATUS.TXT" 2>/dev/null)\", the host with $(cat "$host/STATUS.TXT")"
        [ "$(without_base "$dos/OUTPUT.TXT" | od -An -c)" = "$(without_base "$host/OUTPUT.TXT" | od -An -c)" ] ||
            fail "${2}T$number ($amount): DOS reported \"$(cat "$dos/OUTPUT.TXT")\", the host \"$(cat "$host/OUTPUT.TXT")\""
        [ "$(what_is "$dos/TEXTO")" = "$(what_is "$host/TEXTO")" ] ||
            fail "${2}T$number ($amount): DOS left TEXTO as $(what_is "$dos/TEXTO"), the host as $(what_is "$host/TEXTO")"
    done
}

# compare_dos_only: what only DOS shows of the tool: DOS 2.10 and 2.0, the
# memory limits, and the key prompt on the console.
compare_dos_only() {
    # The table holds the failures it was made for.
    for status in 62 13 6 5 53 75; do
        grep -qx "$status" "$scratch/host"/T*/STATUS.TXT || fail "no case of the tool's table ended with status $status"
    done
    check_run "$drive/DOS210" '0 0' '' "$words" "on DOS 2.10"
    check_run "$drive/DOS200" '255 0' '\r\nRequires DOS 2.10 or later' "$(printf 'old words\r')" "on DOS 2.0"
    # Memory enough for the image and the stack gives the words; less, the
    # start-up report alone, 255, TEXTO untouched.
    for paragraphs in $memory_cases; do
        if [ "$paragraphs" -eq "$needed_paragraphs" ]; then
            check_run "$drive/M$paragraphs" '0 0' '' "$words" "given $paragraphs paragraphs"
        else
            check_run "$drive/M$paragraphs" '255 0' '\r\nOut of memory' "$(printf 'old words\r')" "given $paragraphs paragraphs"
        fi
    done
    # The documents tell that memory in KB, rounded up.
    needed_kb=$(((needed_paragraphs + 63) / 64))
    for document in doc/talquiro.1 README.md packaging/dos/README.TXT; do
        sed 's/\\ / /g' "$document" | grep -q "needs $needed_kb KB of free memory" ||
            fail "$document does not say that TALQUIRO.COM needs $needed_kb KB of free memory"
    done
    check_status "$drive/KEY/STATUS.TXT" 53 "the tool on the console"
    holds "$drive/KEY/KEYSLEFT.TXT" "$(printf '00\r')" ||
        fail "after the tool's key prompt $(cat "$drive/KEY/KEYSLEFT.TXT" 2>/dev/null) keys were left waiting, not 00"
    # The screen: the report, the prompt, and no key echoed.
    screen="$(head -n 5 "$drive/KEY/SCREEN.TXT" | tr -d '\r' | sed 's/ *$//; s/ at address [0-9A-F]\{4\}:/ at address XXXX:/')"
    [ "$screen" = "$(printf '\nFile not found in module TALQUIRO at address XXXX:0019\n\nHit any key to return to system\n')" ] ||
        fail "the screen after the tool's key prompt begins:
$screen"
}

# check_cheque DRIVE LABEL: the caller example's screens and the directory
# TEXTO it left alone in DRIVE; LABEL begins each failure's message.
check_cheque() {
    screen_of "$1/CHEQUE1/SCREEN.TXT" | grep -qx '  \$  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100' ||
        fail "${2}CHEQUE.BAT 1234.56 did not show the words:
$(screen_of "$1/CHEQUE1/SCREEN.TXT" | sed '/^$/d')"
    screen_of "$1/CHEQUE2/SCREEN.TXT" | grep -qx 'TALQUIRO failed:' &&
        screen_of "$1/CHEQUE2/SCREEN.TXT" | grep -q '^Path/File access error in module TALQUIRO at address ' ||
        fail "${2}CHEQUE.BAT beside a directory TEXTO did not show the report:
$(screen_of "$1/CHEQUE2/SCREEN.TXT" | sed '/^$/d')"
    [ -f "$1/CHEQUE2/TEXTO/KEPT.TXT" ] || fail "${2}CHEQUE.BAT emptied the directory TEXTO"
}

# compare_arguments: the first argument of the command line. A request
# answers on standard output with CR LF, ends with 0 and leaves the files
# alone; any other argument is ignored.
compare_arguments() {
    number=0
    for each in $argument_cases; do
        number=$((number + 1))
        directory="$drive/A$number"
        what="TALQUIRO $(echo "${each#*:}" | tr _ ' ')"
        holds "$directory/STATUS.TXT" "$(printf '0 0\r')" ||
            fail "$what ended with \"$(cat "$directory/STATUS.TXT" 2>/dev/null)\""
        case "${each%%:*}" in
        usage | version)
            holds "$directory/TEXTO" old || fail "$what wrote TEXTO"
            [ "$(LC_ALL=C grep -c "$(printf '\r')\$" "$directory/OUTPUT.TXT")" -eq "$(wc -l <"$directory/OUTPUT.TXT")" ] ||
                fail "$what printed lines not ended by CR LF"
            ;;
        conversion)
            [ ! -s "$directory/OUTPUT.TXT" ] && [ "$(od -An -c "$directory/TEXTO" | tr -d ' \n')" = '$CINCO\r\n' ] ||
                fail "$what printed \"$(cat "$directory/OUTPUT.TXT")\" and left TEXTO as $(od -An -c "$directory/TEXTO")"
            ;;
        esac
        case "${each%%:*}" in
        usage)
            head -n 1 "$directory/OUTPUT.TXT" | grep -qx "Usage: talquiro$(printf '\r')" &&
                grep -q '/?' "$directory/OUTPUT.TXT" || fail "$what printed: $(cat "$directory/OUTPUT.TXT")"
            ;;
        version)
            holds "$directory/OUTPUT.TXT" "$(printf 'talquiro %s\r' "$version")" ||
                fail "$what printed: $(cat "$directory/OUTPUT.TXT")"
            ;;
        esac
    done
    holds "$drive/AKEY/STATUS.TXT" "$(printf '0 0\r')" &&
        [ "$(ls "$drive/AKEY" | tr '\n' ' ')" = "SCREEN.TXT STATUS.TXT " ] &&
        screen_of "$drive/AKEY/SCREEN.TXT" | grep -qx 'Usage: talquiro' ||
        fail "TALQUIRO /? on the console ended with \"$(cat "$drive/AKEY/STATUS.TXT" 2>/dev/null)\" after:
$(screen_of "$drive/AKEY/SCREEN.TXT" | sed '/^$/d')"
}

# check_digest DRIVE COUNT LABEL: the words WORDS.COM wrote in DRIVE\DIGEST
# for the first COUNT amounts of the digest's stream against the host's,
# and their digest, as talquiro_digest makes it, against the checkpoint of
# COUNT; LABEL begins each failure's message.
check_digest() {
    holds "$1/DIGEST/STATUS.TXT" "$(printf '0 0\r')" ||
        fail "${3}WORDS.COM ended with \"$(cat "$1/DIGEST/STATUS.TXT" 2>/dev/null)\", not with status 0"
    if [ ! -f "$1/DIGEST/WORDS.TXT" ]; then
        fail "${3}WORDS.COM wrote no WORDS.TXT"
        return 0
    fi
    if ! head -n "$2" "$scratch/digest.list" | cut -f3 | cmp -s - "$1/DIGEST/WORDS.TXT"; then
        fail "${3}the words of the digest's stream on DOS differ from the host's; the first difference:"
        head -n "$2" "$scratch/digest.list" | cut -f3 | diff - "$1/DIGEST/WORDS.TXT" | head -n 4 >&2 || true
    fi
    digest="$("$host_build/tests/talquiro_digest_native" --digest "$1/DIGEST/WORDS.TXT")" || digest=unread
    grep -qx "checkpoint $2 $digest" tests/amount_words.digest ||
        fail "${3}the digest of the first $2 amounts' words on DOS, $digest, is not the x87 unit's"
}

# compare_dos_two: the runs under the DOS 2 stand-in.
compare_dos_two() {
    # counts_of FILE: the counts of a REPORT that are not zero, on one line.
    counts_of() { tr -d '\r' <"$1" 2>/dev/null | awk '$2 != 0 { printf "%s%s %s", sep, $1, $2; sep = " " }'; }
    [ "$(tr -d '\r' <"$drive/TWOPROBE.TXT" | tr '\n' ' ')" = "extended-error 5900 0 create-new 5B00 0 full-name 6000 0 open-deny-none 000C 1 ioctl-removable 0001 1 int-2F-release 1680 0 " ] ||
        fail "the DOS 2 stand-in answered the services DOS 2 lacks with: $(tr -d '\r' <"$drive/TWOPROBE.TXT" | tr '\n' ' ')"
    # What each run met there: RUNEXIT.COM and the program it runs both end,
    # and both find INT 23h and 24h and the break checking as they were at
    # start; a critical error is given up by the handler, and the call after
    # it puts DOS back in a steady state.
    ended="programs-ended 2 vectors-put-back 2 break-on-at-end 2"
    given_up="critical-errors-raised 1 calls-given-up 1 steadied 1"
    while read -r file counts; do
        [ "$(counts_of "$drive/$file")" = "$counts" ] ||
            fail "under the DOS 2 stand-in $file counted \"$(counts_of "$drive/$file")\", not \"$counts\""
    done <<COUNTS
TWOPROBE.CNT refused-59 1 refused-5B 1 refused-above-57 1 refused-sharing 1 refused-ioctl 1 int-2F-calls 1
TWOSMOKE/COUNTS.TXT $ended
TWOWORDS/COUNTS.TXT $ended
TWOREAD/COUNTS.TXT $given_up $ended
TWOWRITE/COUNTS.TXT $given_up $ended
TWOKEY/COUNTS.TXT programs-ended 3 vectors-put-back 3 break-on-at-end 3
TWOWAIT2.CNT programs-ended 3 vectors-put-back 3 break-on-at-end 3
COUNTS
    # As DOS 3.30 the same wait calls INT 2Fh, so that none as 2.10 shows the
    # wait's own choice.
    counts_of "$drive/TWOWAIT3.CNT" | grep -q '^int-2F-calls [1-9]' ||
        fail "as DOS 3.30 the key wait under the stand-in counted \"$(counts_of "$drive/TWOWAIT3.CNT")\", no INT 2Fh"
    check_run "$drive/TWOWORDS" '0 0' '' "$words" "under the DOS 2 stand-in"
    for two in TWOREAD:001E TWOWRITE:0055; do
        check_run "$drive/${two%%:*}" '71 0' "\\r\\nDisk not ready in module TALQUIRO at address XXXX:${two#*:}\\r\\n" \
            "$(printf 'old words\r')" "${two%%:*}: with the drive not ready under the DOS 2 stand-in"
    done
    check_status "$drive/TWOKEY/STATUS.TXT" 53 "the tool's key prompt under the DOS 2 stand-in"
    check_status "$drive/TWOWAIT.TXT" 3 "the key wait under the DOS 2 stand-in"
}

# compare_package: the DOS zip's files, their 8.3 names and plain ASCII with
# CR LF, the version in TALQUIRO.COM, and the same bytes when another
# builder builds it again.
compare_package() {
    unpacked="$scratch/package"
    mkdir "$unpacked"
    (cd "$unpacked" && unzip -q "$OLDPWD/$tool_build/talquiro-$version-dos.zip")
    [ "$(cd "$unpacked" && ls | LC_ALL=C sort | tr '\n' ' ')" = "CHEQUE.BAT LICENSE.TXT MANUAL.TXT README.TXT TALQUIRO.COM " ] ||
        fail "talquiro-$version-dos.zip holds $(cd "$unpacked" && ls | tr '\n' ' ')"
    cmp -s "$unpacked/TALQUIRO.COM" "$tool_build/TALQUIRO.COM" || fail "the zip's TALQUIRO.COM is not the one built"
    for text in CHEQUE.BAT LICENSE.TXT MANUAL.TXT README.TXT; do
        [ -s "$unpacked/$text" ] && ! LC_ALL=C grep -q '[^ -~'"$(printf '\r')"']' "$unpacked/$text" &&
            [ "$(LC_ALL=C grep -c "$(printf '\r')\$" "$unpacked/$text")" -eq "$(wc -l <"$unpacked/$text")" ] ||
            fail "the zip's $text is not plain ASCII with CR LF line ends"
    done
    grep -q "^TALQUIRO $version FOR DOS" "$unpacked/README.TXT" || fail "the zip's README.TXT does not name version $version"
    grep -aqF "talquiro $version" "$tool_build/TALQUIRO.COM" || fail "TALQUIRO.COM does not hold \"talquiro $version\""
    tools/check-same-zip "$tool_build/talquiro-$version-dos.zip" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i386-dos.cmake \
        -DCMAKE_BUILD_TYPE=Release || fail "the DOS zip does not build the same bytes again"
}
