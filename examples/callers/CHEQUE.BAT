@ECHO OFF
REM Usage: CHEQUE AMOUNT
REM Writes AMOUNT to MONTO.TXT in the current directory, runs TALQUIRO there
REM and shows the words of TEXTO. On a failure it shows talquiro's report.
REM Run it in a directory of its own for each cheque: two runs in one
REM directory would replace each other's files. TALQUIRO.COM is found on
REM the PATH. AMOUNT is a plain decimal amount such as 1234.56.
IF "%1"=="" GOTO USAGE

REM The amount file: one line, ended by CR LF, as ECHO writes it.
ECHO %1> MONTO.TXT

REM 70 means that another program holds MONTO.TXT or TEXTO (on a network
REM drive, or under SHARE). TALQUIRO waits about a second for it on every
REM try; try twice more. TRIES counts the tries in Xs.
SET TRIES=
:TRY
SET TRIES=%TRIES%X
REM A TEXTO left by an earlier run must never pass for this run's words.
REM TEXTO\NUL exists when TEXTO is a directory, which DEL would empty.
IF EXIST TEXTO IF NOT EXIST TEXTO\NUL DEL TEXTO
REM The report comes on standard output: redirected to REPORT.TXT it is
REM kept, and since standard output is then not the console, TALQUIRO
REM never waits for a key.
TALQUIRO > REPORT.TXT
REM IF ERRORLEVEL n holds for a status of n or more: test the highest first.
IF ERRORLEVEL 71 GOTO FAILED
IF ERRORLEVEL 70 GOTO BUSY
IF ERRORLEVEL 1 GOTO FAILED

REM Status 0: TEXTO holds the words, one line ended by CR LF.
TYPE TEXTO
GOTO END

:BUSY
IF "%TRIES%"=="XXX" GOTO FAILED
ECHO TALQUIRO: a file is held by another program; trying again
GOTO TRY

:FAILED
REM The report names the failure and where it happened.
ECHO TALQUIRO failed:
TYPE REPORT.TXT
GOTO END

:USAGE
ECHO Usage: CHEQUE AMOUNT

:END
SET TRIES=
