"""Usage: python3 reproducible_zip.py ZIP EPOCH

Writes the zip ZIP anew from its own members, so that it holds the same
bytes whoever makes it, wherever and whenever: the members in the order of
their names, each dated EPOCH (seconds since 1970, as SOURCE_DATE_EPOCH
gives them, written as the time of day in UTC), without owners or the
times of the extra fields, with the mode 0755 if it was executable and
0644 otherwise (0755 for a folder), deflated at the highest level."""

import os
import sys
import time
import zipfile

path, epoch = sys.argv[1], int(sys.argv[2])
date = time.gmtime(max(epoch, 315532800))[:6]  # a zip's dates begin in 1980
with zipfile.ZipFile(path) as made:
    members = [(info, b"" if info.is_dir() else made.read(info)) for info in made.infolist()]
members.sort(key=lambda member: member[0].filename.encode())

partial = path + ".partial"
with zipfile.ZipFile(partial, "w") as written:
    for old, data in members:
        info = zipfile.ZipInfo(old.filename, date_time=date)
        info.create_system = 3  # the modes are those of Unix
        executable = old.is_dir() or (old.external_attr >> 16) & 0o111
        info.external_attr = ((0o40755 if old.is_dir() else 0o100755 if executable else 0o100644) << 16) | (
            0x10 if old.is_dir() else 0)
        if old.is_dir():
            written.writestr(info, b"")
        else:
            info.compress_type = zipfile.ZIP_DEFLATED
            written.writestr(info, data, compresslevel=9)
os.replace(partial, path)
