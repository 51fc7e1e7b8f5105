"""A money amount in Spanish cheque words, as talquiro writes them.

    >>> import talquiro
    >>> talquiro.words("1234.56")
    '  $  UN MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100'

The words come from libtalquiro, in the calling process: the very bytes that
talquiro would write to TEXTO for an amount file of the same bytes, without
the CR LF that ends the line there. No file is read or written, and any
number of threads may call at once (the call releases the interpreter's lock
while the library works).
"""
import ctypes

__all__ = ["Error", "words", "version"]

# The library of the package libtalquiro0, by its shared object's name, so
# that a change of its major version is never loaded by mistake.
_library = ctypes.CDLL("libtalquiro.so.0")

_words = _library.talquiro_words
_words.restype = ctypes.c_int
_words.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_char_p, ctypes.c_size_t,
                   ctypes.POINTER(ctypes.c_size_t)]
_message = _library.talquiro_message
_message.restype = ctypes.c_char_p
_message.argtypes = [ctypes.c_int]
_version = _library.talquiro_version
_version.restype = ctypes.c_char_p
_version.argtypes = []

# The longest line there is, CR LF included: TALQUIRO_LONGEST_LINE in
# talquiro.h.
LONGEST_LINE = 167


class Error(Exception):
    """A failure of the amount: .failure is its number, the status that
    talquiro would end with (6 for 10^12 and more), .message its report's
    text ("Overflow")."""

    def __init__(self, failure, message):
        super().__init__(failure, message)
        self.failure = failure
        self.message = message

    def __str__(self):
        return f"{self.message} (failure {self.failure})"


def words(amount):
    """Returns the words of AMOUNT as a str, the line without its CR LF; a
    line may end with a blank ("  $  UN MILLON DE "), which is kept.

    AMOUNT is the content of an amount file: bytes (or any bytes-like
    object) are taken as they are, marks, UTF-16 and all; a str is taken as
    the text of an amount file written in UTF-8. Raises Error with the
    failure's number and message where talquiro would fail, TypeError for
    anything else, a number among them: write it as the text that the amount
    file would hold.
    """
    if isinstance(amount, str):
        data = amount.encode("utf-8")
    else:
        data = bytes(memoryview(amount))
    line = ctypes.create_string_buffer(LONGEST_LINE)
    length = ctypes.c_size_t(0)
    failure = _words(data, len(data), line, LONGEST_LINE, ctypes.byref(length))
    if failure != 0:
        raise Error(failure, _message(failure).decode("ascii"))
    return line.raw[:length.value].removesuffix(b"\r\n").decode("ascii")


def version():
    """Returns the library's version text, "MAJOR.MINOR.PATCH"
    ("0.3.0")."""
    return _version().decode("ascii")
