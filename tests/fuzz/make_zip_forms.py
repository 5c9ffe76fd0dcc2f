#!/usr/bin/env python3
"""Writes the seed project of tests/fuzz/regressions/project/ in the zip forms
that the layout check must tell apart: the sums after each entry's data with
the local header's checksum and compressed size left 0 (Info-ZIP's zip
writing to a pipe), the same with a directory that gives "project.xml"
another checksum or size than its data has, and a zip64 end record that puts
the directory 2^63 bytes from where it lies. Beside them, projects of three
pictures and a text with 1, 4 or 64 zero bytes between the zip directory and
its end record (the directory's size and offset right, or its size counting
the bytes too), 50 BMPs of one size and one CRC-32 that differ in content,
and a project holding an entry that it never names whose CRC-32 is wrong.

    tests/fuzz/make_zip_forms.py [FOLDER]
    tests/fuzz/make_zip_forms.py --colliding COUNT FOLDER

FOLDER is tests/fuzz/regressions/project when none is given. --colliding
writes "colliding-COUNT.slvprj", COUNT BMPs of one CRC-32, and
"own-crcs-COUNT.slvprj", the same pictures with their own (for
bench_picture_keys).
"""
import io
import os
import struct
import sys
import zipfile
import zlib

from regression_builders import bmp, png, with_bad_crc, zip_of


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


def disc_project(elements, entries, stored=()):
    """A disc project whose label holds the elements (their XML), with the
    entries (name, bytes; those named in `stored` stored, the others
    deflated) before "project.xml"."""
    xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<project version="2"><content title="T"><items/></content>'
           '<formats><format id="fuzz.disc" name="Disc" media-type="paper"><sheet orientation="Portrait" '
           'wx-format="3" width="210" height="297"><item type="disc" top-distance="0" left-distance="0" width="120" '
           'height="120" inner-diameter="41" background-overlap="0"/></sheet></format></formats>'
           '<disc format="fuzz.disc"><disc><graphic-document version="1"><content-box x="0" y="0" width="120" '
           'height="120"/>' + ''.join(elements) + '</graphic-document></disc></disc></project>\n')
    return zip_of(list(entries) + [('project.xml', xml.encode('ascii'))], stored)


def image_element(name, entry, x=60):
    return ('<image name="%s" rotation="0" visible="true"><center x="%d" y="60"/><size width="20" height="20"/>'
            '<attachment-bitmap name="%s"/></image>' % (name, x, entry))


def text_element(entry):
    return ('<text name="note" coloured="true" rotation="0" visible="true"><center x="60" y="90"/>'
            '<size width="80" height="20"/><attachment-richtextbuffer name="%s"/></text>' % entry)


def rich_text(words):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
            '<paragraphlayout><paragraph><text>%s</text></paragraph></paragraphlayout></richtext>\n' % words).encode()


def three_pictures_and_a_text():
    """Two PNGs and a BMP of their own sizes, and a text."""
    pixels = bytes(range(8 * 3)) * 4
    entries = [('image0.png', png(16, 16)), ('image1.bmp', bmp(8, 4, pixels)), ('text2.xml', rich_text('Kept')),
               ('image3.png', png(24, 8))]
    elements = [image_element('first', 'image0.png', 20), image_element('second', 'image1.bmp', 50), text_element(
        'text2.xml'), image_element('third', 'image3.png', 80)]
    return disc_project(elements, entries)


def with_bytes_before_end(data, count, counted):
    """The archive with zero bytes between its directory and its end record;
    the end record's size of the directory counts them where `counted`."""
    end = data.rfind(b'PK\x05\x06')
    out = bytearray(data[:end] + bytes(count) + data[end:])
    if counted:
        size = struct.unpack_from('<I', out, end + count + 12)[0]
        struct.pack_into('<I', out, end + count + 12, size + count)
    return bytes(out)


# The linear part of CRC-32 over four bytes: what each of their 32 bits adds.
CRC_BITS = [zlib.crc32(struct.pack('<I', 1 << bit)) ^ zlib.crc32(bytes(4)) for bit in range(32)]


def forced_crc(data, crc):
    """The data with their last four bytes set so that their CRC-32 is the one
    given (CRC-32 is affine in the bits of the data)."""
    head = data[:-4]
    want = zlib.crc32(head + bytes(4)) ^ crc
    # Gaussian elimination over GF(2): the bits whose sum of CRC_BITS is want.
    rows = [(CRC_BITS[bit], 1 << bit) for bit in range(32)]
    basis = {}
    for value, bits in rows:
        for top in sorted(basis, reverse=True):
            if value >> top & 1:
                value ^= basis[top][0]
                bits ^= basis[top][1]
        if value:
            basis[value.bit_length() - 1] = (value, bits)
    chosen = 0
    for top in sorted(basis, reverse=True):
        if want >> top & 1:
            want ^= basis[top][0]
            chosen ^= basis[top][1]
    assert want == 0
    forced = head + struct.pack('<I', chosen)
    assert zlib.crc32(forced) == crc
    return forced


def colliding_bmps(count, same_crc=True):
    """BMPs of 1024 x 256 that differ in one pixel each, their last four
    bytes set so that every CRC-32 is the same (or left as they are)."""
    width, height = 1024, 256
    pictures = []
    for n in range(count):
        pixels = bytearray(width * height * 3)
        at = 3 * (n % (width * (height - 1)))
        pixels[at:at + 3] = bytes([0x20 + n % 200, 0x80, 0xC0])
        picture = bmp(width, height, bytes(pixels))
        pictures.append(forced_crc(picture, 0x5AFE5AFE) if same_crc else picture)
    return pictures


def project_of_pictures(pictures):
    entries = [('image%d.bmp' % n, picture) for n, picture in enumerate(pictures)]
    elements = [image_element('picture %d' % n, name, 20 + n % 80) for n, (name, _) in enumerate(entries)]
    return disc_project(elements, entries)


def with_unnamed_entry_of_wrong_crc():
    """A project of one picture holding an entry that it never names, stored,
    one byte of whose data no longer fits its CRC-32."""
    entries = [('image0.png', png(16, 16)), ('notes.txt', b'NOTES OF ANOTHER PROGRAM')]
    return with_bad_crc(disc_project([image_element('first', 'image0.png')], entries, ('notes.txt',)), b'NOTES')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) == 4 and sys.argv[1] == '--colliding':
        count, folder = int(sys.argv[2]), sys.argv[3]
        os.makedirs(folder, exist_ok=True)
        for name, same in (('colliding-%d.slvprj', True), ('own-crcs-%d.slvprj', False)):
            with open(os.path.join(folder, name % count), 'wb') as out:
                out.write(project_of_pictures(colliding_bmps(count, same)))
        return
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
        'bmps-of-one-crc-50.slvprj': project_of_pictures(colliding_bmps(50)),
        'unnamed-entry-of-wrong-crc.slvprj': with_unnamed_entry_of_wrong_crc(),
    }
    pictures = three_pictures_and_a_text()
    for count in (1, 4, 64):
        name = 'zip-directory-then-%d-zero-byte%s.slvprj' % (count, '' if count == 1 else 's')
        files[name] = with_bytes_before_end(pictures, count, False)
    files['zip-directory-size-over-4-zero-bytes.slvprj'] = with_bytes_before_end(pictures, 4, True)
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
