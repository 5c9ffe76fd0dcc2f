#!/usr/bin/env python3
"""Writes projects whose bytes are mostly stored random padding, beside a
deflated "project.xml" of many empty elements.

    tests/fuzz/make_padded.py FOLDER [MEGABYTES ...]

writes padded-<N>MB.slvprj for each size (1, 2 and 4 when none is given; a
fraction such as 0.0625 for a small seed): the padding in a picture entry,
with sixteen bytes of XML for each of its bytes, which the padding once
bought.

    tests/fuzz/make_padded.py --rate FOLDER [MEGABYTES ...]

writes at-the-rate-<N>MB.slvprj and past-the-rate-<N>MB.slvprj: the padding
in an ".xml" entry that nothing reads, which buys room for XML, beside a
"project.xml" of as many empty elements as the bytes of the file's ".xml"
entries buy for one document (one for every 10 bytes, as
graphics::XmlHeldEntryBytesPerNode gives), and of one more.
"""
import io
import os
import random
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_regressions import zip_of  # noqa: E402

HEAD = b'<?xml version="1.0" encoding="UTF-8"?>\n<project version="2">'
TAIL = b'</project>\n'
# graphics::XmlHeldEntryBytesPerNode and graphics::XmlNodesFloor.
HELD_BYTES_PER_NODE = 10
NODES_FLOOR = 100000


def padded_project(megabytes):
    """A project of `megabytes` MB of stored random padding and a deflated
    project.xml of 16 times as many bytes of "<a/>"."""
    size = int(megabytes * 1000000)
    padding = random.Random(144).randbytes(size)
    xml = HEAD + b'<a/>' * (16 * size // 4) + TAIL
    return zip_of([('image0.png', padding), ('project.xml', xml)], stored=('image0.png',))


def xml_entry_bytes(archive):
    """The compressed bytes of the ".xml" entries, as the directory gives them."""
    with zipfile.ZipFile(io.BytesIO(archive)) as z:
        return sum(i.compress_size for i in z.infolist() if i.filename.lower().endswith('.xml'))


def rate_project(megabytes, beyond):
    """A project of `megabytes` MB of stored random padding in "pad.xml" and a
    deflated project.xml of as many elements and attributes as the ".xml"
    entries' bytes buy for one document, and `beyond` more."""
    size = int(megabytes * 1000000)
    padding = random.Random(144).randbytes(size)
    xml_bytes = size
    for _ in range(10):
        # The declaration, the root and its attribute count too.
        nodes = max(NODES_FLOOR, xml_bytes // HELD_BYTES_PER_NODE) + beyond
        xml = HEAD + b'<a/>' * (nodes - 3) + TAIL
        archive = zip_of([('pad.xml', padding), ('project.xml', xml)], stored=('pad.xml',))
        made = xml_entry_bytes(archive)
        if made == xml_bytes:
            return archive
        xml_bytes = made
    sys.exit('the bytes of the XML entries do not settle')


def main():
    args = sys.argv[1:]
    rate = bool(args) and args[0] == '--rate'
    if rate:
        args = args[1:]
    if not args:
        sys.exit(__doc__)
    folder = args[0]
    sizes = args[1:] or ['1', '2', '4']
    os.makedirs(folder, exist_ok=True)
    for size in sizes:
        if rate:
            for name, beyond in (('at-the-rate', 0), ('past-the-rate', 1)):
                with open(os.path.join(folder, '%s-%sMB.slvprj' % (name, size)), 'wb') as out:
                    out.write(rate_project(float(size), beyond))
        else:
            with open(os.path.join(folder, 'padded-%sMB.slvprj' % size), 'wb') as out:
                out.write(padded_project(float(size)))


if __name__ == '__main__':
    main()
