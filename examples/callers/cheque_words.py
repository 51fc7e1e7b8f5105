#!/usr/bin/env python3
"""Usage: cheque_words.py DIRECTORY AMOUNT

Writes AMOUNT to MONTO.TXT in DIRECTORY, runs talquiro there and prints the
words of TEXTO on standard output, without the CR LF that ends the line. On a
failure it prints the status and talquiro's report on standard error and exits
with talquiro's status.

Give every cheque a directory of its own: two runs in one directory would
replace each other's files. The program run is $TALQUIRO if it is set (an
absolute path), else talquiro from the PATH.
"""
import os
import subprocess
import sys
import time

BUSY = 70  # another program holds MONTO.TXT or TEXTO
TRIES = 3


def cheque_words(directory, amount, tool):
    """Returns (status, words, report): the words when the status is 0."""
    monto = os.path.join(directory, "MONTO.TXT")
    texto = os.path.join(directory, "TEXTO")
    # The amount file: one line, ended by CR LF, in ASCII.
    with open(monto, "w", encoding="ascii", newline="") as file:
        file.write(amount + "\r\n")
    for attempt in range(1, TRIES + 1):
        # A TEXTO left by an earlier run must never pass for this run's words.
        # One that cannot be removed is replaced by talquiro, or talquiro
        # fails and says why; either way the status tells.
        try:
            os.remove(texto)
        except OSError:
            pass
        # The report comes on standard output. Capturing it also means that
        # standard output is not the terminal, so talquiro never waits for a
        # key.
        try:
            run = subprocess.run([tool], cwd=directory, stdout=subprocess.PIPE)
        except OSError as error:
            sys.exit(f"talquiro could not be started: {error}")
        if run.returncode != BUSY or attempt == TRIES:
            break
        # talquiro has already waited about a second; wait a moment more.
        print("talquiro: a file is held by another program; trying again", file=sys.stderr)
        time.sleep(1)
    if run.returncode != 0:
        # A negative return code is a signal that ended talquiro.
        return run.returncode, None, run.stdout.decode("ascii", "replace")
    # Status 0: TEXTO holds exactly one line, the words and CR LF. The words
    # may end in a blank, which is kept.
    with open(texto, "rb") as file:
        line = file.read()
    return 0, line.removesuffix(b"\r\n").decode("ascii"), ""


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: cheque_words.py DIRECTORY AMOUNT")
    status, words, report = cheque_words(sys.argv[1], sys.argv[2],
                                         os.environ.get("TALQUIRO", "talquiro"))
    if status == 0:
        print(words)
        return 0
    if status < 0:
        print(f"talquiro was ended by signal {-status}", file=sys.stderr)
        return 128 - status
    # The report begins with a line end and ends each line with CR LF.
    print(f"talquiro failed with status {status}", file=sys.stderr)
    for line in report.splitlines():
        if line:
            print(line, file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
