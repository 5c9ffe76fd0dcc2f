#!/usr/bin/env python3
"""Writes projects that cost far more than their bytes buy.

    tests/fuzz/make_cost_regressions.py tests/fuzz/regressions

writes into project/ a table of 2,000 empty "row" and 2,000 empty "col"
elements (557 bytes, 4 million cells once read) and one of 3,000 and 3,000.
The output is committed.

    tests/fuzz/make_cost_regressions.py --large FOLDER [MEGABYTES]

writes, made where they are used, three PNGs of 8192 x 8192 with alpha
beside that many megabytes (25.2 by default, which bought the three at 8
pixels a byte) of stored zeros in an entry that nothing decodes ("pad.gif")
or that nothing names ("pad.png"), and beside 50 stored texts of 4,096
paragraphs of as many bytes in all, the pictures named first or last:

    pictures-beside-pad-gif-<N>MB.slvprj
    pictures-beside-pad-png-<N>MB.slvprj
    pictures-beside-texts-<N>MB.slvprj
    texts-beside-pictures-<N>MB.slvprj

    tests/fuzz/make_cost_regressions.py --at-the-rate FOLDER PIXELS_A_BYTE

writes pictures-at-the-rate.slvprj: two of those PNGs beside stored zeros
in "pad.png", which nothing names, of as many bytes as buy their pixels at
that many pixels a byte: the most pixels with alpha a file holds for the
fewest bytes; and pictures-without-alpha-at-the-rate.slvprj, the same of
two BMPs of 8192 x 8192 in runs, a pixel without alpha counting as three
quarters.

    tests/fuzz/make_cost_regressions.py --declared FOLDER COUNT

writes pictures-declared-<COUNT>.slvprj: COUNT distinct grey PNGs, each
declaring 8192 x 8192 pixels in a few dozen bytes (their data cut short),
each named by an image element: a zip bomb of declared pixels.
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_picture_regressions import DISC, bmp_of_runs, rgba_png  # noqa: E402
from regression_builders import zip_of  # noqa: E402


def empty_table(rows, cols):
    """A disc project whose label holds a table of that many empty rows and
    columns, and no cells."""
    table = ('<table name="" rotation="0" visible="true"><center x="60" y="60"/><size width="80" height="80"/>'
             '<rows>%s</rows><cols>%s</cols></table>' % ('<row/>' * rows, '<col/>' * cols))
    return zip_of([('project.xml', (DISC % table).encode('ascii'))])


def tables():
    return {
        'table-of-2000-empty-rows-and-cols.slvprj': empty_table(2000, 2000),
        'table-of-3000-empty-rows-and-cols.slvprj': empty_table(3000, 3000),
    }


IMAGE = ('<image name="picture" rotation="0" visible="true"><center x="60" y="60"/><size width="40" height="40"/>'
         '<attachment-bitmap name="%s"/></image>')
TEXT = ('<text name="" coloured="true" rotation="0" visible="true"><center x="60" y="60"/>'
        '<size width="80" height="40"/><attachment-richtextbuffer name="%s"/></text>')
PARAGRAPHS = 4096
TEXTS = 50


def text_of(size):
    """A rich text of PARAGRAPHS paragraphs of one letter, padded to about
    `size` bytes by an attribute of each paragraph that the reader passes
    over."""
    head = (b'<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
            b'<paragraphlayout>')
    tail = b'</paragraphlayout></richtext>\n'
    plain = b'<paragraph><text>a</text></paragraph>'
    spare = max(0, (size - len(head) - len(tail)) // PARAGRAPHS - len(plain) - len(b' pad=""'))
    paragraph = b'<paragraph pad="' + b'x' * spare + b'"><text>a</text></paragraph>'
    return head + paragraph * PARAGRAPHS + tail


def large(megabytes):
    size = int(megabytes * 1000000)
    pictures = [('image%d.png' % n, rgba_png(8192, 8192)) for n in range(3)]
    images = ''.join(IMAGE % name for name, _ in pictures)
    files = {}
    for pad in ('pad.gif', 'pad.png'):
        xml = (DISC % images).encode('ascii')
        files['pictures-beside-%s-%sMB.slvprj' % (pad.replace('.', '-'), megabytes)] = zip_of(
            [(pad, bytes(size))] + pictures + [('project.xml', xml)], stored=(pad,))
    texts = [('text%d.xml' % n, text_of(size // TEXTS)) for n in range(TEXTS)]
    named = ''.join(TEXT % name for name, _ in texts)
    stored = tuple(name for name, _ in texts)
    for first, name in ((True, 'pictures-beside-texts'), (False, 'texts-beside-pictures')):
        xml = (DISC % (images + named if first else named + images)).encode('ascii')
        files['%s-%sMB.slvprj' % (name, megabytes)] = zip_of(pictures + texts + [('project.xml', xml)], stored=stored)
    return files


def at_the_rate(pixels_a_byte, alpha):
    """Two pictures of 8192 x 8192, PNGs with alpha or BMPs in runs without,
    beside "pad.png" of as many bytes as buy them (a pixel without alpha
    counting as three quarters)."""
    if alpha:
        pictures = [('image%d.png' % n, rgba_png(8192, 8192)) for n in range(2)]
        pad = -(-2 * 8192 * 8192 // pixels_a_byte)
    else:
        pictures = [('image%d.bmp' % n, bmp_of_runs(8192, 8192)) for n in range(2)]
        pad = -(-2 * 8192 * 8192 * 3 // (4 * pixels_a_byte))
    xml = (DISC % ''.join(IMAGE % name for name, _ in pictures)).encode('ascii')
    return zip_of([('pad.png', bytes(pad))] + pictures + [('project.xml', xml)], stored=('pad.png',))


def declared_png(seed):
    """A grey PNG of its own bytes declaring 8192 x 8192 pixels, its data a
    few bytes."""
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 8192, 8192, 8, 0, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(str(seed).encode('ascii'))) + chunk(b'IEND', b''))


def declared(count):
    pictures = [('image%d.png' % n, declared_png(n)) for n in range(count)]
    xml = (DISC % ''.join(IMAGE % name for name, _ in pictures)).encode('ascii')
    return zip_of(pictures + [('project.xml', xml)])


def main():
    args = sys.argv[1:]
    if args and args[0] == '--declared':
        if len(args) < 3:
            sys.exit(__doc__)
        os.makedirs(args[1], exist_ok=True)
        with open(os.path.join(args[1], 'pictures-declared-%s.slvprj' % args[2]), 'wb') as out:
            out.write(declared(int(args[2])))
        return
    if args and args[0] == '--at-the-rate':
        if len(args) < 3:
            sys.exit(__doc__)
        os.makedirs(args[1], exist_ok=True)
        for name, alpha in (('pictures-at-the-rate.slvprj', True), ('pictures-without-alpha-at-the-rate.slvprj', False)):
            with open(os.path.join(args[1], name), 'wb') as out:
                out.write(at_the_rate(int(args[2]), alpha))
        return
    if args and args[0] == '--large':
        if len(args) < 2:
            sys.exit(__doc__)
        folder = args[1]
        megabytes = args[2] if len(args) > 2 else '25.2'
        os.makedirs(folder, exist_ok=True)
        for name, data in large(float(megabytes) if '.' in megabytes else int(megabytes)).items():
            with open(os.path.join(folder, name), 'wb') as out:
                out.write(data)
        return
    root = args[0] if args else os.path.join(os.path.dirname(__file__), 'regressions')
    os.makedirs(os.path.join(root, 'project'), exist_ok=True)
    for name, data in tables().items():
        with open(os.path.join(root, 'project', name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
