#!/usr/bin/env python3
"""Usage: serial_line.py PROGRAM EMULATOR...

talquiro.exe with MONTO.TXT a link to a pseudo-terminal of the build
machine, which Wine opens as a serial line: nobody sends, blanks trickle
before the field, blanks trickle after it. Each read waits only until the
reading's time, and the reading as a whole ends at its time: 24 "Device
timeout" half a minute after the start, or the field's words a moment after
its end. The cases run side by side. The writer sends each blank once the
run has read the one before, and counts them, so that a case shows the
trickle reached the run.
"""
import fcntl
import os
import pty
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import tty

PROGRAM = os.path.abspath(sys.argv[1])
EMULATOR = sys.argv[2:]
OLD_WORDS = b"old words\r\n"


def waiting_bytes(terminal):
    """The bytes sent to the terminal that nobody has read yet."""
    return struct.unpack("i", fcntl.ioctl(terminal, termios.FIONREAD, struct.pack("i", 0)))[0]


def without_address(report):
    text = report.replace(b"\r", b"").decode("latin-1").strip()
    return text.split(" in module TALQUIRO at address ")[0]


class Case:
    def __init__(self, name, first, every, status, report, texto, fewest_reads):
        self.name, self.first, self.every = name, first, every
        self.status, self.report, self.texto = status, report, texto
        self.fewest_reads = fewest_reads
        self.failure = None

    def run(self, scratch):
        directory = os.path.join(scratch, self.name.replace(" ", "-"))
        os.mkdir(directory)
        master, terminal = pty.openpty()
        # Every byte goes to the reader as it comes, not a line at a time.
        tty.setraw(terminal)
        os.symlink(os.ttyname(terminal), os.path.join(directory, "MONTO.TXT"))
        with open(os.path.join(directory, "TEXTO"), "wb") as texto:
            texto.write(OLD_WORDS)
        ended = threading.Event()
        reads = [0]

        def write():
            if self.first is None:
                return
            os.write(master, self.first)
            while not ended.wait(self.every):
                if waiting_bytes(terminal) == 0:
                    reads[0] += 1
                    os.write(master, b" ")

        writer = threading.Thread(target=write)
        writer.start()
        try:
            result = subprocess.run(EMULATOR + [PROGRAM], cwd=directory, capture_output=True, timeout=90)
            status, report = result.returncode, without_address(result.stdout)
        except subprocess.TimeoutExpired:
            status, report = "none: still waiting after 90 s", ""
        ended.set()
        writer.join()
        with open(os.path.join(directory, "TEXTO"), "rb") as texto:
            words = texto.read()
        if status != self.status or report != self.report or words != self.texto or reads[0] < self.fewest_reads:
            self.failure = (f"{self.name}: status {status}, report [{report}], TEXTO {words!r}, {reads[0]} blanks"
                            f" read; expected {self.status}, [{self.report}], {self.texto!r}, at least"
                            f" {self.fewest_reads} blanks read")
        os.close(master)
        os.close(terminal)


CASES = [
    Case("nobody sends", None, None, 24, "Device timeout", OLD_WORDS, 0),
    # A blank every half second, before any field: well within each wait.
    Case("blanks before the field", b" ", 0.5, 24, "Device timeout", OLD_WORDS, 20),
    # A blank every 20 ms after the field, sooner than the moment waited after it.
    Case("blanks after the field", b"12 ", 0.02, 0, "", b"  $  DOCE \r\n", 1),
]

with tempfile.TemporaryDirectory() as scratch:
    threads = [threading.Thread(target=case.run, args=(scratch,)) for case in CASES]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
failures = [case.failure for case in CASES if case.failure]
for failure in failures:
    print(failure, file=sys.stderr)
sys.exit(1 if failures else 0)
