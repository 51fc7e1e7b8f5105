# The DOS check's drives: the files each run begins with and the batch
# files that run them, sourced by tools/check-dos after tools/lib.sh and
# tools/dos/build.sh.

# DOS's text: lines ended by CR LF.
dos_text() { sed 's/$/\r/'; }

# small_floppy FILE: a 160 KiB FAT12 floppy image whose clusters are all
# marked bad but the last one: a disk with room for 512 bytes.
small_floppy() {
    dd if=/dev/zero of="$1" bs=512 count=320 2>/dev/null
    # The boot sector: 512 bytes a sector, one a cluster, one reserved, two
    # tables of one sector each, 64 entries in the root directory, 320
    # sectors, medium FEh, 8 sectors a track, one side.
    printf '\353\074\220TALQUIRO\000\002\001\001\000\002\100\000\100\001\376\001\000\010\000\001\000' |
        dd of="$1" conv=notrunc 2>/dev/null
    printf '\125\252' | dd of="$1" bs=1 seek=510 conv=notrunc 2>/dev/null
    # Clusters 2 to 314: each pair of 12-bit entries FF7h, "bad", in three
    # bytes, 156 pairs, so that 314 stays free.
    table="$scratch/table"
    printf '\376\377\377' >"$table"
    pair=0
    while [ "$pair" -lt 156 ]; do
        printf '\367\177\377' >>"$table"
        pair=$((pair + 1))
    done
    dd if="$table" of="$1" bs=512 seek=1 conv=notrunc 2>/dev/null
    dd if="$table" of="$1" bs=512 seek=2 conv=notrunc 2>/dev/null
}

# one_run_files DIRECTORY...: each directory made, with an amount file of
# 1234.56 and an old result file.
one_run_files() {
    for directory in "$@"; do
        mkdir "$directory"
        printf '1234.56\r\n' >"$directory/MONTO.TXT"
        printf 'old words\r\n' >"$directory/TEXTO"
    done
}

# The tool's cases, tests/dos/amount_cases.txt, each a line "FORM|SETUP|TEXT"
# with TEXT in printf's escapes ("\0ooo" a byte in octal), FORM "-" for
# none; a line of the file that is not a case's is refused.
case_lines() {
    awk '
    function fault(why) { printf "%s:%d: %s\n", FILENAME, FNR, why >"/dev/stderr"; exit 1 }
    /^#/ || /^[ \t]*$/ { next }
    {
        line = $0
        form = "-"
        if (line ~ /^[a-z]/ && line !~ /^none( |$)/) {
            form = line
            sub(/ .*/, "", form)
            line = substr(line, length(form) + 2)
        }
        if (line ~ /^none( |$)/) {
            text = "none"
            rest = substr(line, 5)
        } else {
            if (!match(line, /^"[^"]*"/)) fault("no amount between double quotes")
            quoted = substr(line, 2, RLENGTH - 2)
            rest = substr(line, RLENGTH + 1)
            text = ""
            for (i = 1; i <= length(quoted); i++) {
                c = substr(quoted, i, 1)
                if (c != "\\") { text = text c; continue }
                c = substr(quoted, ++i, 1)
                if (c == "r" || c == "n" || c == "\\") { text = text "\\" c; continue }
                if (c != "x") fault("an escape that is not \\r, \\n, \\\\ or \\xHH")
                digits = toupper(substr(quoted, i + 1, 2))
                high = index("0123456789ABCDEF", substr(digits, 1, 1)) - 1
                low = index("0123456789ABCDEF", substr(digits, 2, 1)) - 1
                if (length(digits) != 2 || high < 0 || low < 0) fault("\\x without two hexadecimal digits")
                text = text sprintf("\\0%03o", high * 16 + low)
                i += 2
            }
        }
        gsub(/^ +| +$/, "", rest)
        gsub(/  +/, " ", rest)
        print form "|" rest "|" text
    }' tests/dos/amount_cases.txt
}

# amount_bytes FORM TEXT: the amount file's bytes, TEXT in printf's
# escapes, after a byte-order mark in the FORM that is not "-".
amount_bytes() {
    case "$1" in
    -) printf '%b' "$2" ;;
    utf-8) printf '\357\273\277%b' "$2" ;;
    utf-16le) printf '\357\273\277%b' "$2" | iconv -f UTF-8 -t UTF-16LE ;;
    utf-16be) printf '\357\273\277%b' "$2" | iconv -f UTF-8 -t UTF-16BE ;;
    *) return 1 ;;
    esac
}

# repeat FILE COUNT: FILE's bytes COUNT times over, in FILE.
repeat() {
    repeated=1
    cp "$1" "$1.once"
    while [ $((repeated * 2)) -le "$2" ]; do
        cat "$1" "$1" >"$1.twice"
        mv "$1.twice" "$1"
        repeated=$((repeated * 2))
    done
    head -c $((($2 - repeated) * $(wc -c <"$1.once"))) "$1" >"$1.rest"
    cat "$1.rest" >>"$1"
    rm "$1.once" "$1.rest"
}

# make_tool_cases: the directories $cases/T1 to Tn of the tool's cases, each
# with the files its case begins with, an old result file among them; in
# case_count their count, in read_only_files the files to be made
# read-only once every file of the drive is writable.
make_tool_cases() {
    cases="$scratch/cases"
    mkdir "$cases"
    case_count=0
    read_only_files=""
    case_lines >"$scratch/cases.list"
    while IFS='|' read -r form setup text; do
        case_count=$((case_count + 1))
        case_dir="$cases/T$case_count"
        mkdir "$case_dir"
        printf 'old words\r\n' >"$case_dir/TEXTO"
        if [ "$text" != none ]; then
            amount_bytes "$form" "$text" >"$case_dir/MONTO.TXT" || {
                echo "check-dos: T$case_count: no form $form" >&2
                exit 1
            }
        fi
        for each in $setup; do
            case "$each" in
            repeated:*) repeat "$case_dir/MONTO.TXT" "${each#*:}" ;;
            amount-directory) mkdir "$case_dir/MONTO.TXT" ;;
            result-directory) rm "$case_dir/TEXTO" && mkdir "$case_dir/TEXTO" ;;
            amount-read-only) read_only_files="$read_only_files $case_dir/MONTO.TXT" ;;
            result-read-only) read_only_files="$read_only_files $case_dir/TEXTO" ;;
            *)
                echo "check-dos: T$case_count: no setting $each" >&2
                exit 1
                ;;
            esac
        done
    done <"$scratch/cases.list"
}

# make_drive: DOSBox's drive C: in $drive, with the programs and the files
# of every run, and a copy of the tool's cases for the host in
# $scratch/host; the digest's stream listed in $scratch/digest.list.
make_drive() {
    drive="$scratch/c"
    mkdir "$drive"
    for program in SMOKE RUNEXIT KEYWAIT KEYS SCREEN DISKS HANDLERS RETRY DOSTWO; do cp "$build/$program.COM" "$drive/"; done
    cp "$tool_build/TALQUIRO.COM" "$tool_build/WORDS.COM" examples/callers/CHEQUE.BAT "$drive/"
    small_floppy "$drive/FULL.IMG"
    # The smoke test's files: one to read, a directory, a read-only file, one
    # to cut and one to append to. It runs on DOS 5 in C:\SMOKE, on DOS 2,
    # which has no sharing modes, no extended error and no full names, in
    # C:\SMOKE2, and under the DOS 2 stand-in in C:\TWOSMOKE; a DOS before
    # version 2 ends the program at once and silently.
    for smoke in SMOKE SMOKE2 TWOSMOKE; do
        mkdir "$drive/$smoke" "$drive/$smoke/SUBDIR"
        printf 'hello amount\r\n' >"$drive/$smoke/SMOKE.IN"
        printf 'x' >"$drive/$smoke/RDONLY.TXT"
        printf '0123456789' >"$drive/$smoke/CUT.TXT"
        printf 'old\r\n' >"$drive/$smoke/APPEND.TXT"
    done
    # The tool's cases: each a directory C:\Tn; the host's talquiro runs on
    # a copy.
    make_tool_cases
    cp -R "$cases"/T* "$drive/"
    mkdir "$scratch/host"
    cp -R "$cases"/T* "$scratch/host/"
    # Only on DOS: DOS 2.10, the oldest the tool runs on, and DOS 2.0, which
    # it refuses. (A full disk is left to DISKS.COM: DOSBox gives a new file
    # on a full image the cluster of another file instead of failing the
    # write, and the tool's one line never needs a second cluster.)
    one_run_files "$drive/DOS210" "$drive/DOS200"
    # Only on DOS: the memory that the tool needs, its image, zeroed data and
    # stack, in paragraphs of 16 bytes, as the link placed them. RUNEXIT /M
    # gives it exactly that much, a paragraph less, and room for its image
    # alone.
    needed_paragraphs=$((0x$(map_value stack_paragraphs)))
    image_paragraphs=$(((0x$(map_value image_end) + 15) / 16))
    memory_cases="$needed_paragraphs $((needed_paragraphs - 1)) $((image_paragraphs + 64))"
    for paragraphs in $memory_cases; do one_run_files "$drive/M$paragraphs"; done
    # The key prompt: no amount file, on the console.
    mkdir "$drive/KEY"
    # Under the DOS 2 stand-in: the words, a drive that is not ready when the
    # amount file is read and when the result file is written, the key prompt.
    one_run_files "$drive/TWOWORDS" "$drive/TWOREAD" "$drive/TWOWRITE"
    mkdir "$drive/TWOKEY"
    # The first argument: each case a directory C:\An beside an amount file
    # and an old result file, what its arguments ask for and the arguments,
    # "_" for a blank; and /? on the console without an amount file, which
    # must not wait for a key.
    argument_cases="usage:/? usage:--help version:--version usage:/?_x conversion:x_/? conversion:/?x conversion:--HELP"
    number=0
    for each in $argument_cases; do
        number=$((number + 1))
        mkdir "$drive/A$number"
        printf '5' >"$drive/A$number/MONTO.TXT"
        printf 'old' >"$drive/A$number/TEXTO"
    done
    mkdir "$drive/AKEY"
    # The caller example: the words, and a result file that is a directory,
    # which it must not empty. (A read-only one DOSBox's DEL deletes.)
    cheque_files "$drive"
    # The digest's slice.
    slice_cases=300000
    "$host_build/tests/talquiro_digest_native" --list "$slice_cases" >"$scratch/digest.list"
    cut -f2 "$scratch/digest.list" >"$drive/DIGEST/AMOUNTS.TXT"
    main_batch_lines | dos_text >"$drive/RUNALL.BAT"
    # DOSBox runs as nobody, whom the read-only files refuse.
    chmod -R a+rwX "$scratch"
    chmod a-w "$drive/SMOKE/RDONLY.TXT" "$drive/SMOKE2/RDONLY.TXT" "$drive/TWOSMOKE/RDONLY.TXT"
    for file in $read_only_files; do
        chmod a-w "$drive/${file#"$cases"/}" "$scratch/host/${file#"$cases"/}"
    done
}

# map_value NAME: the value of the symbol NAME in the link's map of
# TALQUIRO.COM, in hexadecimal.
map_value() { sed -n "s/^ *0x\([0-9a-f]*\) *$1 = .*/\1/p" "$tool_build/TALQUIRO.map"; }

# cheque_files DRIVE: the directories of the caller example's runs and of
# WORDS.COM's in DRIVE.
cheque_files() {
    mkdir "$1/CHEQUE1" "$1/CHEQUE2" "$1/CHEQUE2/TEXTO" "$1/DIGEST"
    printf 'kept\r\n' >"$1/CHEQUE2/TEXTO/KEPT.TXT"
}

# tool_case_lines: the batch file's lines that run the tool in each case's
# directory C:\Tn, its status and report kept there.
tool_case_lines() {
    number=1
    while [ "$number" -le "$case_count" ]; do
        echo "cd \\T$number"
        echo "C:\\RUNEXIT.COM C:\\T$number\\STATUS.TXT C:\\TALQUIRO.COM > C:\\T$number\\OUTPUT.TXT"
        number=$((number + 1))
    done
}

# cheque_and_digest_lines: the batch file's lines that run the caller example
# in C:\CHEQUE1 and C:\CHEQUE2, each screen read back, and WORDS.COM in
# C:\DIGEST.
cheque_and_digest_lines() {
    echo 'set PATH=Z:\;C:\'
    for cheque in 1:1234.56 2:5; do
        echo "cd \\CHEQUE${cheque%%:*}"
        echo 'cls'
        echo "call C:\\CHEQUE.BAT ${cheque#*:}"
        echo "C:\\SCREEN.COM C:\\CHEQUE${cheque%%:*}\\SCREEN.TXT"
    done
    echo 'cd \DIGEST'
    echo 'C:\RUNEXIT.COM C:\DIGEST\STATUS.TXT C:\WORDS.COM'
    echo 'cd \'
}

# main_batch_lines: the batch file of DOSBox's first start, every run on
# drive C: but the keystrokes of character 0.
main_batch_lines() {
    echo '@echo off'
    for smoke in SMOKE SMOKE2; do
        if [ "$smoke" = SMOKE2 ]; then echo 'ver set 2 0'; fi
        echo "cd \\$smoke"
        echo "C:\\RUNEXIT.COM C:\\$smoke\\STATUS.TXT C:\\SMOKE.COM > C:\\$smoke\\OUTPUT.TXT"
        echo 'cd \'
    done
    echo 'imgmount a C:\FULL.IMG -t floppy > NUL'
    echo 'C:\RUNEXIT.COM C:\DISKS.TXT C:\DISKS.COM > C:\DISKS.OUT'
    # The critical-error handler, raised by hand as DOS 3.1 and later raise
    # it (before, the handler returns past DOS, which only a real call lets
    # it do: the DOS 2 stand-in's); break checking off during a run and put
    # back at its end.
    echo 'ver set 5 0'
    echo 'C:\RUNEXIT.COM C:\HANDLERS.TXT C:\HANDLERS.COM > C:\HANDLERS.OUT'
    echo 'ver set 2 0'
    echo 'C:\HANDLERS.COM END >> C:\HANDLERS.OUT'
    echo 'C:\HANDLERS.COM SHOW >> C:\HANDLERS.OUT'
    # Missing standard handles are opened on NUL before any file of the run.
    echo 'C:\HANDLERS.COM CLOSED'
    # The retry of a held file lasts about a second of timer ticks.
    echo 'C:\RETRY.COM > C:\RETRY.OUT'
    echo 'ver set 1 0'
    echo 'C:\SMOKE.COM > C:\DOS1.OUT'
    echo 'ver set 5 0'
    # Two keys struck before the wait, which it discards, and one about half
    # a second later, which ends it; none is left afterwards.
    echo 'cls'
    echo 'C:\KEYS.COM 0 ab'
    echo 'C:\KEYS.COM 9 c'
    echo 'C:\RUNEXIT.COM C:\KEYWAIT.TXT C:\KEYWAIT.COM'
    echo 'C:\KEYS.COM ? > C:\KEYSLEFT.TXT'
    echo 'C:\SCREEN.COM C:\SCREEN.TXT'
    # Without a console on standard input there is no wait.
    echo 'C:\RUNEXIT.COM C:\NOWAIT.TXT C:\KEYWAIT.COM < NUL > C:\NOWAIT.OUT'
    # The tool's cases.
    tool_case_lines
    echo 'cd \DOS210'
    echo 'ver set 2 10'
    echo 'C:\RUNEXIT.COM C:\DOS210\STATUS.TXT C:\TALQUIRO.COM > C:\DOS210\OUTPUT.TXT'
    echo 'cd \DOS200'
    echo 'ver set 2 0'
    echo 'C:\RUNEXIT.COM C:\DOS200\STATUS.TXT C:\TALQUIRO.COM > C:\DOS200\OUTPUT.TXT'
    echo 'ver set 5 0'
    for paragraphs in $memory_cases; do
        echo "cd \\M$paragraphs"
        echo "C:\\RUNEXIT.COM /M:$paragraphs C:\\M$paragraphs\\STATUS.TXT C:\\TALQUIRO.COM > C:\\M$paragraphs\\OUTPUT.TXT"
    done
    echo 'cd \'
    # The key prompt after a failure on the console: the keys struck before
    # it are discarded, the one struck during the wait ends it.
    echo 'cd \KEY'
    echo 'cls'
    echo 'C:\KEYS.COM 0 ab'
    echo 'C:\KEYS.COM 9 c'
    echo 'C:\RUNEXIT.COM C:\KEY\STATUS.TXT C:\TALQUIRO.COM'
    echo 'C:\KEYS.COM ? > C:\KEY\KEYSLEFT.TXT'
    echo 'C:\SCREEN.COM C:\KEY\SCREEN.TXT'
    cheque_and_digest_lines
    number=0
    for each in $argument_cases; do
        number=$((number + 1))
        echo "cd \\A$number"
        echo "C:\\RUNEXIT.COM C:\\A$number\\STATUS.TXT C:\\TALQUIRO.COM $(echo "${each#*:}" | tr _ ' ') > C:\\A$number\\OUTPUT.TXT"
    done
    echo 'cd \'
    # The DOS 2 stand-in, last, since it stays: it counts what it refused,
    # the INT 2Fh calls and the critical errors, and each REPORT starts the
    # counts again. Break checking is on before each run.
    echo 'C:\HANDLERS.COM END > NUL'
    echo 'C:\DOSTWO.COM 2 10'
    echo 'C:\DOSTWO.COM PROBE > C:\TWOPROBE.TXT'
    echo 'C:\DOSTWO.COM REPORT > C:\TWOPROBE.CNT'
    echo 'cd \TWOSMOKE'
    echo 'C:\RUNEXIT.COM C:\TWOSMOKE\STATUS.TXT C:\SMOKE.COM > C:\TWOSMOKE\OUTPUT.TXT'
    echo 'C:\DOSTWO.COM REPORT > C:\TWOSMOKE\COUNTS.TXT'
    for two in TWOWORDS:- TWOREAD:3F TWOWRITE:40; do
        echo "cd \\${two%%:*}"
        if [ "${two#*:}" != - ]; then echo "C:\\DOSTWO.COM FAIL ${two#*:}"; fi
        echo "C:\\RUNEXIT.COM C:\\${two%%:*}\\STATUS.TXT C:\\TALQUIRO.COM > C:\\${two%%:*}\\OUTPUT.TXT"
        echo "C:\\DOSTWO.COM REPORT > C:\\${two%%:*}\\COUNTS.TXT"
    done
    echo 'cd \TWOKEY'
    echo 'C:\KEYS.COM 9 c'
    echo 'C:\RUNEXIT.COM C:\TWOKEY\STATUS.TXT C:\TALQUIRO.COM'
    echo 'C:\DOSTWO.COM REPORT > C:\TWOKEY\COUNTS.TXT'
    echo 'cd \'
    # The same key wait as DOS 3.30, where INT 2Fh is called, and as 2.10.
    for two in 3:30 2:10; do
        echo "C:\\DOSTWO.COM ${two%%:*} ${two#*:}"
        echo 'C:\KEYS.COM 9 c'
        echo 'C:\RUNEXIT.COM C:\TWOWAIT.TXT C:\KEYWAIT.COM'
        echo "C:\\DOSTWO.COM REPORT > C:\\TWOWAIT${two%%:*}.CNT"
    done
    # Last, as the key that would end a wait comes about a second later.
    echo 'cd \AKEY'
    echo 'cls'
    echo 'C:\KEYS.COM 18 z'
    echo 'C:\RUNEXIT.COM C:\AKEY\STATUS.TXT C:\TALQUIRO.COM /?'
    echo 'C:\SCREEN.COM C:\AKEY\SCREEN.TXT'
    echo 'cd \'
}

# make_keys_drive: the drive of DOSBox's second start, $keys_drive, which
# runs the key wait on keystrokes of character 0, so that a wait that never
# ends fails in a minute instead of holding up the rest: Ctrl-Break given
# as a lone 0, as DOSBox gives it, ends the wait by itself; F1's two bytes
# are one keystroke, and the key put in with it is left waiting. Each case
# of key_cases: its number, the keys, the count left.
make_keys_drive() {
    keys_drive="$scratch/keys"
    mkdir "$keys_drive"
    for program in RUNEXIT KEYWAIT KEYS; do cp "$build/$program.COM" "$keys_drive/"; done
    key_cases='1:^00:00 2:^3Bz:01'
    {
        echo '@echo off'
        for key_case in $key_cases; do
            number="${key_case%%:*}"
            keys="${key_case#*:}"
            echo "C:\\KEYS.COM 9 ${keys%:*}"
            echo "C:\\RUNEXIT.COM C:\\WAIT$number.TXT C:\\KEYWAIT.COM"
            echo "C:\\KEYS.COM ? > C:\\LEFT$number.TXT"
        done
    } | dos_text >"$keys_drive/RUNALL.BAT"
    chmod -R a+rwX "$keys_drive"
}

# make_dosbox_x_drive: the drive $scratch/dosbox-x of the tool's cases, the
# caller example and the digest's first $dosbox_x_slice_cases amounts, in
# DOSBox-X; the read-only result file's cases named in read_only_result.
make_dosbox_x_drive() {
    base="$scratch/dosbox-x"
    mkdir "$base"
    cp "$tool_build/TALQUIRO.COM" "$tool_build/WORDS.COM" "$build/RUNEXIT.COM" "$build/SCREEN.COM" \
       examples/callers/CHEQUE.BAT "$base/"
    cp -R "$cases"/T* "$base/"
    # DOSBox-X opens a read-only file for writing and writes it, though DOS
    # refuses, and as DOSBox does: that case is left to DOSBox.
    read_only_result=""
    for file in $read_only_files; do
        chmod a-w "$base/${file#"$cases"/}"
        case "$file" in */TEXTO) read_only_result="$read_only_result $(basename "$(dirname "$file")")" ;; esac
    done
    cheque_files "$base"
    head -n "$dosbox_x_slice_cases" "$scratch/digest.list" | cut -f2 >"$base/DIGEST/AMOUNTS.TXT"
    {
        echo '@echo off'
        tool_case_lines
        cheque_and_digest_lines
    } | dos_text >"$base/RUNALL.BAT"
}

# make_one_run_drive NAME STATUS: a drive $scratch/NAME, in run_drive, that
# runs the tool once on 1234.56 in C:\RUN beside an old TEXTO. STATUS
# "exact" keeps the status as RUNEXIT.COM gives it; "255", for a processor
# older than the 386, where RUNEXIT.COM cannot run either, keeps only
# whether it was 255.
make_one_run_drive() {
    run_drive="$scratch/$1"
    mkdir "$run_drive"
    one_run_files "$run_drive/RUN"
    cp "$tool_build/TALQUIRO.COM" "$build/RUNEXIT.COM" "$run_drive/"
    {
        echo '@echo off'
        echo 'cd \RUN'
        if [ "$2" = 255 ]; then
            echo 'C:\TALQUIRO.COM > C:\RUN\OUTPUT.TXT'
            echo 'if errorlevel 255 echo 255> C:\RUN\STATUS.TXT'
        else
            echo 'C:\RUNEXIT.COM C:\RUN\STATUS.TXT C:\TALQUIRO.COM > C:\RUN\OUTPUT.TXT'
        fi
        echo 'cd \'
    } | dos_text >"$run_drive/RUNALL.BAT"
}
