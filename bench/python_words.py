#!/usr/bin/python3
"""Usage: bench/python_words.py AMOUNT_LIST CALLS TALQUIRO

Times the module talquiro against Debian's num2words (lang='es', as a
currency: the whole part and the cents, as on a cheque) and against the batch
call of the tool TALQUIRO as examples/callers/cheque_words.py makes it (the
amount file written, a process, TEXTO read back), on the amounts of
AMOUNT_LIST, one text to a line (bench/list_amount_spread), taken in turn in one
run: for each amount, CALLS calls of the module and of num2words and a tenth
as many batch calls, and of each the median over the amounts of the time a
call. Then it reads the module's and num2words' texts back into the whole
number and the cents they say, and counts the amounts where num2words says
another than the module, with a few of them shown.
"""
import statistics
import sys
import tempfile
import time
import unicodedata

from num2words import num2words

import cheque_words
import talquiro

UNITS = {
    "cero": 0, "un": 1, "uno": 1, "una": 1, "dos": 2, "tres": 3, "cuatro": 4, "cinco": 5,
    "seis": 6, "siete": 7, "ocho": 8, "nueve": 9, "diez": 10, "once": 11, "doce": 12,
    "trece": 13, "catorce": 14, "quince": 15, "dieciseis": 16, "diecisiete": 17,
    "dieciocho": 18, "diecinueve": 19, "veinte": 20, "veintiun": 21, "veintiuno": 21,
    "veintidos": 22, "veintitres": 23, "veinticuatro": 24, "veinticinco": 25,
    "veintiseis": 26, "veintisiete": 27, "veintiocho": 28, "veintinueve": 29,
    "treinta": 30, "cuarenta": 40, "cincuenta": 50, "sesenta": 60, "setenta": 70,
    "ochenta": 80, "noventa": 90, "cien": 100, "ciento": 100, "doscientos": 200,
    "trescientos": 300, "cuatrocientos": 400, "quinientos": 500, "seiscientos": 600,
    "setecientos": 700, "setescientos": 700, "ochocientos": 800, "novecientos": 900,
}


def number_of(words):
    """The whole number that Spanish WORDS name, lower or upper case, with
    or without accents; "y" and "de" are read past."""
    plain = unicodedata.normalize("NFD", words.lower())
    plain = "".join(c for c in plain if unicodedata.category(c) != "Mn")
    total = below_million = group = 0
    for word in plain.split():
        if word in ("y", "de"):
            continue
        if word in UNITS:
            group += UNITS[word]
        elif word == "mil":
            below_million += (group or 1) * 1000
            group = 0
        elif word in ("millon", "millones"):
            total += (below_million + group or 1) * 10**6
            below_million = group = 0
        elif word in ("billon", "billones"):
            # A billion is 10^12: it takes the millions said before it.
            total = (total + below_million + group or 1) * 10**12
            below_million = group = 0
        else:
            raise ValueError(f"no number word: {word!r} in {words!r}")
    return total + below_million + group


def module_says(line):
    """(whole, cents) of a line of the module: the words, then "CON" and the
    cents over 100 where there are cents."""
    text = line.removeprefix("  $  ")
    whole, _, cents = text.partition("CON")
    return number_of(whole), int(cents.strip().removesuffix("/100") or 0)


def num2words_says(text):
    """(whole, cents) that num2words' currency words give for the amount."""
    words = num2words(float(text), lang="es", to="currency")
    whole, _, cents = words.partition(" con ")
    for name in (" euros", " euro"):
        whole = whole.removesuffix(name)
    return number_of(whole), number_of(cents.removesuffix(" céntimos").removesuffix(" céntimo"))


def time_a_call(function, argument, calls):
    """Nanoseconds a call of FUNCTION(ARGUMENT), over CALLS calls."""
    start = time.perf_counter_ns()
    for _ in range(calls):
        function(argument)
    return (time.perf_counter_ns() - start) / calls


def main():
    calls, tool = int(sys.argv[2]), sys.argv[3]
    with open(sys.argv[1], encoding="ascii") as file:
        amounts = file.read().split()
    ours, theirs, batch = [], [], []
    with tempfile.TemporaryDirectory() as directory:
        for text in amounts:
            ours.append(time_a_call(talquiro.words, text, calls))
            theirs.append(time_a_call(lambda amount: num2words(float(amount), lang="es", to="currency"),
                                      text, calls))
            batch.append(time_a_call(lambda amount: cheque_words.cheque_words(directory, amount, tool),
                                     text, max(calls // 10, 1)))
    module, other, process = (statistics.median(times) for times in (ours, theirs, batch))
    print(f"A call, median over {len(amounts)} amounts, {calls} calls of each in turn"
          f" ({max(calls // 10, 1)} batch calls):")
    print(f"  talquiro.words     {module / 1000:8.2f} us")
    print(f"  num2words (es)     {other / 1000:8.2f} us    to the module {other / module:.1f}")
    print(f"  the batch call     {process / 1000:8.2f} us    to the module {process / module:.0f}")
    differing = [(text, module_says(talquiro.words(text)), num2words_says(text)) for text in amounts]
    differing = [case for case in differing if case[1] != case[2]]
    print(f"num2words says another amount than the module for {len(differing)} of {len(amounts)}"
          + (":" if differing else "."))
    for text, (whole, cents), (their_whole, their_cents) in differing[:8]:
        print(f"  {text:>18}: the module {whole} and {cents}/100, num2words {their_whole} and {their_cents}/100")


if __name__ == "__main__":
    main()
