#!/usr/bin/env python3
"""Writes projects whose bytes are mostly stored random padding, beside a
deflated "project.xml" of many empty elements: sixteen bytes of XML for each
byte of padding, which the padding once bought.

    tests/fuzz/make_padded.py FOLDER [MEGABYTES ...]

writes padded-<N>MB.slvprj for each size (1, 2 and 4 when none is given; a
fraction such as 0.0625 for a small seed).
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_regressions import zip_of  # noqa: E402


def padded_project(megabytes):
    """A project of `megabytes` MB of stored random padding and a deflated
    project.xml of 16 times as many bytes of "<a/>"."""
    size = int(megabytes * 1000000)
    padding = random.Random(144).randbytes(size)
    head = b'<?xml version="1.0" encoding="UTF-8"?>\n<project version="2">'
    xml = head + b'<a/>' * (16 * size // 4) + b'</project>\n'
    return zip_of([('image0.png', padding), ('project.xml', xml)], stored=('image0.png',))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    sizes = sys.argv[2:] or ['1', '2', '4']
    os.makedirs(folder, exist_ok=True)
    for size in sizes:
        name = 'padded-%sMB.slvprj' % size
        with open(os.path.join(folder, name), 'wb') as out:
            out.write(padded_project(float(size)))


if __name__ == '__main__':
    main()
