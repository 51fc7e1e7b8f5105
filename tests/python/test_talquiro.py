"""The module talquiro over the library of this build: its words, its
failures, what it takes as an amount file, and the tool's own bytes and
statuses for the same files.

Usage: test_talquiro.py TALQUIRO, the tool of the same build; the module and
the library are found on PYTHONPATH and LD_LIBRARY_PATH.
"""
import os
import subprocess
import sys
import tempfile
import unittest

import talquiro

TOOL = None

LONGEST = ("  $  CUATROCIENTOS CINCUENTA Y CUATRO MIL CUATROCIENTOS CINCUENTA Y CUATRO MILLONES "
           "CUATROCIENTOS CINCUENTA Y CUATRO MIL CUATROCIENTOS CINCUENTA Y CUATRO CON 100/100")


def tool_run(amount_file):
    """(status, TEXTO without its CR LF, or None) of the tool on AMOUNT_FILE."""
    with tempfile.TemporaryDirectory() as directory:
        with open(os.path.join(directory, "MONTO.TXT"), "wb") as file:
            file.write(amount_file)
        run = subprocess.run([TOOL], cwd=directory, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                             check=False)
        if run.returncode != 0:
            return run.returncode, None
        with open(os.path.join(directory, "TEXTO"), "rb") as file:
            return 0, file.read().removesuffix(b"\r\n").decode("ascii")


class Words(unittest.TestCase):
    def test_amounts_give_the_line_without_its_line_end(self):
        cases = [
            ("1234.56", "  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"),
            # The blank that ends words without cents is kept.
            ("1000000", "  $  UN MILLON DE "),
            ("0", "  $  CERO "),
            # The longest line there is: a buffer one byte short would refuse it.
            ("454454454454.999", LONGEST),
            # Only the first field counts, as in the file.
            ("2000000.25\r\nwhatever follows", "  $  DOS MILLONES CON 25/100"),
            # A str is the text of a file in UTF-8: its mark is skipped.
            ("\ufeff12", "  $  DOCE "),
            # Bytes are the file's bytes, NULs and all: UTF-16 with its mark.
            (b"\xff\xfe1\x002\x00\r\x00\n\x00", "  $  DOCE "),
        ]
        for amount, line in cases:
            with self.subTest(amount=amount):
                self.assertEqual(talquiro.words(amount), line)

    def test_any_bytes_like_object_is_the_file(self):
        for amount in (bytearray(b"21"), memoryview(b"x21"[1:])):
            with self.subTest(amount=amount):
                self.assertEqual(talquiro.words(amount), "  $  VEINTIUNO ")

    def test_a_number_is_refused(self):
        # The words of a float would depend on how it was written out.
        for amount in (1234.56, 12, None):
            with self.subTest(amount=amount), self.assertRaises(TypeError):
                talquiro.words(amount)


class Failures(unittest.TestCase):
    def test_a_failure_raises_its_number_and_message(self):
        cases = [
            ("1E12", 6, "Overflow"),
            ("-5", 5, "Illegal function call"),
            (b"", 62, "Input past end of file"),
        ]
        for amount, failure, message in cases:
            with self.subTest(amount=amount):
                with self.assertRaises(talquiro.Error) as raised:
                    talquiro.words(amount)
                self.assertEqual(raised.exception.failure, failure)
                self.assertEqual(raised.exception.message, message)
                self.assertEqual(str(raised.exception), f"{message} (failure {failure})")


class SameAsTheTool(unittest.TestCase):
    def test_the_tool_gives_the_same_line_or_status(self):
        files = [b"1234.56\r\n", b"\xef\xbb\xbf0.5", b"\xfe\xff\x001\x00E\x003", b"&HFF", b"1D400",
                 b"  7#\x1a99", b"abc"]
        for amount_file in files:
            with self.subTest(amount_file=amount_file):
                try:
                    got = 0, talquiro.words(amount_file)
                except talquiro.Error as error:
                    got = error.failure, None
                self.assertEqual(got, tool_run(amount_file))


class Version(unittest.TestCase):
    def test_the_version_is_the_tools(self):
        run = subprocess.run([TOOL, "--version"], stdout=subprocess.PIPE, check=True)
        self.assertEqual(run.stdout.decode("ascii").strip(), f"talquiro {talquiro.version()}")


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main()
