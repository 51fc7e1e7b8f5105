#!/usr/bin/env python3
"""Usage: amount_words.py AMOUNT

Prints the words of AMOUNT as talquiro writes them to TEXTO, without the CR LF
that ends the line, calling libtalquiro in the program itself through the
module talquiro (Debian's package python3-talquiro): no file is written, no
process started. On a failure it prints the failure's number and message on
standard error and exits with that number, as talquiro would. AMOUNT is the
text that MONTO.TXT would hold.
"""
import sys

import talquiro


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: amount_words.py AMOUNT")
    try:
        print(talquiro.words(sys.argv[1]))
    except talquiro.Error as error:
        print(f"talquiro failed with status {error.failure}\n{error.message}", file=sys.stderr)
        return error.failure
    return 0


if __name__ == "__main__":
    sys.exit(main())
