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

    tests/fuzz/make_padded.py --named N FOLDER [MEGABYTES ...]

writes named-N-<N>MB.slvprj: one rich text of 4,000 paragraphs named by N
text elements, beside stored random padding in an ".xml" entry that nothing
reads, which buys room for the XML of every naming.

    tests/fuzz/make_padded.py --texts N FOLDER [MEGABYTES ...]

writes texts-N-<N>MB.slvprj: N rich texts of those 4,000 paragraphs, each in
an entry of its own and named once, beside stored padding of zeros in an
".xml" entry that nothing reads (nothing reads its bytes, and zeros keep the
file small in the history of the sources).
"""
import io
import os
import random
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from regression_builders import project_with_texts, zip_of  # noqa: E402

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


TEXT = (b'<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
        b'<paragraphlayout>' + b'<paragraph><text>a</text></paragraph>' * 4000 + b'</paragraphlayout></richtext>\n')


def texts_beside(padding, texts, names=None):
    """The project of project_with_texts, after "pad.xml" of the padding,
    stored."""
    made = project_with_texts(texts, names)
    with zipfile.ZipFile(io.BytesIO(made)) as z:
        entries = [(name, z.read(name)) for name in z.namelist()]
    return zip_of([('pad.xml', padding)] + entries, stored=('pad.xml',))


def named_project(namings, megabytes):
    """A project of `megabytes` MB of stored random padding in "pad.xml" and
    one text of 4,000 paragraphs named by `namings` text elements."""
    padding = random.Random(144).randbytes(int(megabytes * 1000000))
    return texts_beside(padding, [TEXT], ['text0.xml'] * namings)


def texts_project(count, megabytes):
    """A project of `megabytes` MB of stored zeros in "pad.xml" and `count`
    texts of 4,000 paragraphs, each named once."""
    return texts_beside(bytes(int(megabytes * 1000000)), [TEXT] * count)


def main():
    args = sys.argv[1:]
    if args and args[0] in ('--named', '--texts'):
        if len(args) < 3:
            sys.exit(__doc__)
        kind, count, folder, sizes = args[0][2:], int(args[1]), args[2], args[3:] or ['2']
        make = named_project if kind == 'named' else texts_project
        os.makedirs(folder, exist_ok=True)
        for size in sizes:
            with open(os.path.join(folder, '%s-%d-%sMB.slvprj' % (kind, count, size)), 'wb') as out:
                out.write(make(count, float(size)))
        return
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
