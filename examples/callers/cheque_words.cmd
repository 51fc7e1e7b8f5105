@echo off
rem Usage: cheque_words DIRECTORY AMOUNT
rem Writes AMOUNT to MONTO.TXT in DIRECTORY, runs talquiro there and prints
rem the words of TEXTO, without the CR LF that ends the line. On a failure it
rem prints the status and talquiro's report on standard error and exits with
rem talquiro's status.
rem
rem Give every cheque a directory of its own: two runs in one directory would
rem replace each other's files. The program run is the one TALQUIRO names if it
rem is set (a full path), else talquiro from the PATH. AMOUNT is a plain
rem decimal amount such as 1234.56, free of the characters that cmd takes
rem for its own, such as the ampersand.
setlocal
if "%~2"=="" (
    >&2 echo usage: cheque_words DIRECTORY AMOUNT
    exit /b 2
)
set "tool=%TALQUIRO%"
if not defined tool set "tool=talquiro"
if not exist "%~1\" (
    >&2 echo cheque_words: %~1 is no directory
    exit /b 2
)
pushd "%~1"

rem The amount file: one line, ended by CR LF. The redirection comes first,
rem so that an amount ending in a digit is not taken for a handle number.
> MONTO.TXT echo %~2

rem 70 means that another program holds MONTO.TXT or TEXTO. talquiro has
rem already waited about a second for it; wait a moment more and try again,
rem twice.
set tries=1
:try
rem A TEXTO left by an earlier run must never pass for this run's words. One
rem that cannot be removed (held by another program, or a directory, which
rem del would empty) is replaced by talquiro, or talquiro fails and says why:
rem the status tells.
if exist TEXTO if not exist TEXTO\* del TEXTO 2> nul
rem The report comes on standard output: redirected to REPORT.TXT it is
rem kept, and since standard output is then not the console, talquiro never
rem waits for a key.
"%tool%" > REPORT.TXT
set status=%errorlevel%
if %status%==70 if %tries% lss 3 (
    >&2 echo talquiro: a file is held by another program; trying again
    set /a tries+=1
    rem About a second: ping waits one between its two echoes.
    ping -n 2 127.0.0.1 > nul
    goto try
)

if not %status%==0 (
    rem The report: a line end, the failure and where it happened.
    >&2 echo talquiro failed with status %status%
    >&2 type REPORT.TXT
    popd
    exit /b %status%
)

rem Status 0: TEXTO holds exactly one line, the words and CR LF. set /p
rem takes the line without them; the words may end in a blank, which is kept.
rem echo writes all that follows the one blank after it, and the words are
rem never empty.
set "words="
< TEXTO set /p words=
echo %words%
popd
exit /b 0
