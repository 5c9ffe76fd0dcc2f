#!/usr/bin/env python3
"""Writes the seed project of tests/fuzz/regressions/project/ in the zip forms
that the layout check must tell apart: the sums after each entry's data with
the local header's checksum and compressed size left 0 (Info-ZIP's zip
writing to a pipe), the same with a directory that gives "project.xml"
another checksum or size than its data has, and a zip64 end record that puts
the directory 2^63 bytes from where it lies.

    tests/fuzz/make_zip_forms.py [FOLDER]

FOLDER is tests/fuzz/regressions/project when none is given.
"""
import io
import os
import struct
import sys
import zipfile


class Unseekable(io.RawIOBase):
    """An output that cannot seek: zipfile puts the sums after the data."""

    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def streamed(entries):
    """The entries as a writer to a pipe leaves them: flag 8, the local
    header's checksum and compressed size 0, its size filled in."""
    out = Unseekable()
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    data = bytearray(out.data)
    sizes = dict(entries)
    at = 0
    while True:
        at = data.find(b'PK\x03\x04', at)
        if at < 0:
            break
        name_length = struct.unpack_from('<H', data, at + 26)[0]
        name = bytes(data[at + 30:at + 30 + name_length]).decode()
        if name in sizes and struct.unpack_from('<H', data, at + 6)[0] & 8:
            struct.pack_into('<I', data, at + 22, len(sizes[name]))
        at += 4
    return bytes(data)


def central_record(data, name):
    """The offset of the directory record of the entry."""
    at = data.find(b'PK\x01\x02')
    while at >= 0:
        name_length = struct.unpack_from('<H', data, at + 28)[0]
        if data[at + 46:at + 46 + name_length] == name.encode():
            return at
        at = data.find(b'PK\x01\x02', at + 4)
    raise ValueError(name)


def changed(data, at, delta):
    value = struct.unpack_from('<I', data, at)[0]
    out = bytearray(data)
    struct.pack_into('<I', out, at, (value + delta) & 0xFFFFFFFF)
    return bytes(out)


def with_zip64_offset(data, shift):
    """The archive with a zip64 end record whose directory offset is moved
    by `shift`, the end record pointing to it."""
    end = data.rfind(b'PK\x05\x06')
    entries = struct.unpack_from('<H', data, end + 10)[0]
    size, offset = struct.unpack_from('<II', data, end + 12)
    record = struct.pack('<IQHHIIQQQQ', 0x06064b50, 44, 45, 45, 0, 0, entries, entries, size,
                         (offset + shift) % (1 << 64))
    locator = struct.pack('<IIQI', 0x07064b50, 0, end, 1)
    tail = struct.pack('<IHHHHIIH', 0x06054b50, 0, 0, 0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0)
    return data[:end] + record + locator + tail


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, 'regressions', 'project')
    with zipfile.ZipFile(os.path.join(here, 'regressions', 'project', 'seed.slvprj')) as seed:
        entries = [(info.filename, seed.read(info)) for info in seed.infolist()]
    pipe = streamed(entries)
    record = central_record(pipe, 'project.xml')
    files = {
        'zip-to-a-pipe.slvprj': pipe,
        'zip-to-a-pipe-wrong-crc.slvprj': changed(pipe, record + 16, 1),
        'zip-to-a-pipe-wrong-size.slvprj': changed(pipe, record + 24, 1),
        'zip64-directory-2-63-away.slvprj': with_zip64_offset(pipe, 1 << 63),
    }
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
