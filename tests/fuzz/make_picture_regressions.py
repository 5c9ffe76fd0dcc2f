#!/usr/bin/env python3
"""Writes the projects of tests/fuzz/regressions/project/ whose pictures cost
far more than their files hold: one BMP of 8192 x 8192 in runs of 8 bits
(557 KB, deflated to about a kilobyte) named by 1, 4 and 16 image elements,
4 and 16 such entries, a text of ten GIFs of 8192 x 8192, a PNG of 8192 x
8192 with alpha and a BMP of 32 bits a pixel of 8192 x 8191; a BMP and a
PNG of 16 x 16 followed by 255 MiB of zeros (deflated to 255 KB), and that
BMP's entry with its sizes and checksum claiming the BMP alone. The output is
committed. Beside them, a BMP of 8192 x 8192 in runs and 16 texts of 4,096
one-letter lines (the floors of a file's pictures and of its texts at once),
beside 900 KB of stored zeros in an ".xml" entry that buys them room for XML:
the picture named first, and the texts first. What a picture
costs to draw: that BMP of 8192 x 8192 shown by 500 and 2,000 image elements
each of a size of its own, once in colour and once in grey, and a GIF of 8192
x 8192 in a text element 3 m wide; and stacks that nothing hides: a PNG of
8192 x 8192 nearly clear (alpha 8) shown by 500 elements each of a size and
a turn of its own, the same opaque, nearly clear in bands of colours along
the axes (in colour, and every other element in grey), and 150 long texts
stacked, naming one text. Run it again after changing it:

    tests/fuzz/make_picture_regressions.py tests/fuzz/regressions

With --large FOLDER it writes into FOLDER the stacks that nothing hides of
2,000 pictures and 600 texts, the nearly clear turned one of 7,500 pictures,
and each picture and the text shown once (for bench_picture_cost; not
committed):

    tests/fuzz/make_picture_regressions.py --large FOLDER

With --step-costs FOLDER it writes into FOLDER files whose pictures cost a
paint more than their bytes (for pictures_test.cpp and bench_picture_cost;
not committed): four TIFFs of 8190 x 8190 (in deflated strips), five
progressive grey JPEGs of 7320 x 7320 (a DC scan alone), four flat PNGs and
four GIFs of 8192 x 8192, each kind at the floor of a file's pictures, in
texts, and the JPEGs and PNGs as image elements; 2,048 distinct PNGs of 362
x 362 each shown once; and stacked texts beneath nearly clear turned
pictures (150 beneath 500, 600 beneath 5,000):

    tests/fuzz/make_picture_regressions.py --step-costs FOLDER

With --many-pictures FOLDER it writes pages of 4,096 such PNGs, and of 2,048
and 4,096 shown 16 mm wide.

    tests/fuzz/make_picture_regressions.py --many-pictures FOLDER
"""
import functools
import io
import os
import struct
import sys
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from regression_builders import gif, paletted_bmp, project_with_texts, solid_gif_picture, zip_of  # noqa: E402

DISC = ('<?xml version="1.0" encoding="UTF-8"?>\n<project version="2"><content title="T"><items/></content>'
        '<formats><format id="fuzz.disc" name="Disc" media-type="paper"><sheet orientation="Portrait" '
        'wx-format="3" width="210" height="297"><item type="disc" top-distance="0" left-distance="0" width="120" '
        'height="120" inner-diameter="41" background-overlap="0"/></sheet></format></formats>'
        '<disc format="fuzz.disc"><disc><graphic-document version="1"><content-box x="0" y="0" width="120" '
        'height="120"/>%s</graphic-document></disc></disc></project>\n')


def bmp_of_runs(width, height):
    """A BMP of 8 bits a pixel, each row runs of 255 pixels of colour 0 and an
    end of line, an end of picture last."""
    row = b''
    left = width
    while left > 0:
        run = min(left, 255)
        row += bytes([run, 0])
        left -= run
    pixels = (row + b'\x00\x00') * height + b'\x00\x01'
    return paletted_bmp(width, height, 8, [0x336699, 0xffffff], pixels, 1)


def project_of_images(names):
    """A disc project whose label holds an image element per entry name."""
    elements = ''.join(
        '<image name="photo" rotation="0" visible="true"><center x="%d" y="60"/><size width="20" height="20"/>'
        '<attachment-bitmap name="%s"/></image>' % (10 + n % 100, name) for n, name in enumerate(names))
    return (DISC % elements).encode('ascii')


def rgba_png(width, height, rgba=(200, 30, 30, 128), clear=None):
    """A PNG of 8-bit RGBA, every pixel one colour (half transparent), but
    for a clear pixel where `clear` (x, y) says."""
    row = b'\x00' + bytes(rgba) * width
    packer = zlib.compressobj(9)
    rows = []
    for y in range(height):
        if clear is not None and y == clear[1]:
            pixels = bytearray(row)
            pixels[1 + 4 * clear[0]:5 + 4 * clear[0]] = bytes(4)
            rows.append(packer.compress(bytes(pixels)))
        else:
            rows.append(packer.compress(row))
    data = b''.join(rows) + packer.flush()

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', data) + chunk(b'IEND', b''))


def banded_png(width, height, colours, alpha, side=16):
    """A PNG of 8-bit RGBA of one alpha whose colour changes every `side`
    pixels across and down, taking the colours in turn (rows filtered by
    the pixel before them, or by the row above where it is the same)."""
    packer = zlib.compressobj(9)
    parts = []
    previous = None
    for y in range(height):
        band = y // side
        if band == previous:
            parts.append(packer.compress(b'\x02' + bytes(4 * width)))
            continue
        previous = band
        row = bytearray(4 * width)
        before = (0, 0, 0, 0)
        for x in range(0, width, side):
            colour = colours[(x // side + band) % len(colours)] + (alpha,)
            row[4 * x:4 * x + 4] = bytes((c - b) % 256 for c, b in zip(colour, before))
            before = colour
        parts.append(packer.compress(b'\x01' + bytes(row)))
    data = b''.join(parts) + packer.flush()

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', data) + chunk(b'IEND', b''))


def bmp_of_32_bits(width, height):
    """A BMP of 32 bits a pixel in plain rows, every pixel one colour."""
    size = width * height * 4
    header = b'BM' + struct.pack('<IHHI', 54 + size, 0, 0, 54) + struct.pack(
        '<IiiHHIIiiII', 40, width, height, 1, 32, 0, size, 2835, 2835, 0, 0)
    return header + bytes([30, 60, 200, 128]) * (width * height)


def claiming(archive, name, data):
    """The archive with the entry's checksum and size, in its local header
    and in the directory, those of other bytes."""
    crc = struct.pack('<I', zlib.crc32(data) & 0xffffffff)
    size = struct.pack('<I', len(data))
    encoded = name.encode('ascii')
    local = archive.index(b'PK\x03\x04')
    while archive[local + 30:local + 30 + len(encoded)] != encoded:
        local = archive.index(b'PK\x03\x04', local + 4)
    central = archive.index(b'PK\x01\x02')
    while archive[central + 46:central + 46 + len(encoded)] != encoded:
        central = archive.index(b'PK\x01\x02', central + 4)
    out = bytearray(archive)
    out[local + 14:local + 18] = crc
    out[local + 22:local + 26] = size
    out[central + 16:central + 20] = crc
    out[central + 24:central + 28] = size
    return bytes(out)


def costly_pictures():
    picture = bmp_of_runs(8192, 8192)
    files = {}
    for count in (1, 4, 16):
        files['bmp-8192x8192-named-by-%d.slvprj' % count] = zip_of(
            [('image0.bmp', picture), ('project.xml', project_of_images(['image0.bmp'] * count))])
    for count in (4, 16):
        names = ['image%d.bmp' % n for n in range(count)]
        files['bmp-8192x8192-in-%d-entries.slvprj' % count] = zip_of(
            [(name, picture) for name in names] + [('project.xml', project_of_images(names))])
    hexed = gif(8192, 8192, solid_gif_picture(8192, 8192)).hex().upper()
    images = ''.join('<image imagetype="13"><data>%s</data></image>' % hexed for _ in range(10))
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
            '<paragraphlayout><paragraph><text>a</text>%s</paragraph></paragraphlayout></richtext>\n' % images)
    files['text-ten-gifs-8192x8192.slvprj'] = project_with_texts([text.encode('ascii')])
    # The largest picture with alpha, which wxWidgets' handler decodes with a
    # copy beside the image, and one kept in 4 bytes a pixel.
    files['png-rgba-8192x8192.slvprj'] = zip_of(
        [('image0.png', rgba_png(8192, 8192)), ('project.xml', project_of_images(['image0.png']))])
    files['bmp-32-bits-8192x8191.slvprj'] = zip_of(
        [('image0.bmp', bmp_of_32_bits(8192, 8191)), ('project.xml', project_of_images(['image0.bmp']))])
    # Pictures of 16 x 16 whose entries unpack to 255 MiB: refused by their
    # bytes, or as damaged where the entry claims less, before they are read.
    padding = bytes(255 << 20)
    small = bmp_of_runs(16, 16)
    files['bmp-16x16-in-255-mib.slvprj'] = zip_of(
        [('image0.bmp', small + padding), ('project.xml', project_of_images(['image0.bmp']))])
    files['png-16x16-in-255-mib.slvprj'] = zip_of(
        [('image0.png', rgba_png(16, 16) + padding), ('project.xml', project_of_images(['image0.png']))])
    files['bmp-16x16-in-255-mib-claiming-less.slvprj'] = claiming(
        files['bmp-16x16-in-255-mib.slvprj'], 'image0.bmp', small)
    return files


LINES = (b'<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
         b'<paragraphlayout>' + b'<paragraph><text>a</text></paragraph>' * 4096 + b'</paragraphlayout></richtext>\n')


def picture_beside_texts(texts, picture_first):
    """A disc project of one image element naming a BMP of 8192 x 8192 in runs
    and `texts` text elements of 4,096 one-letter lines each, the image first
    or last, beside 900 KB of stored zeros in "pad.xml"."""
    image = ('<image name="photo" rotation="0" visible="true"><center x="10" y="60"/><size width="20" height="20"/>'
             '<attachment-bitmap name="image0.bmp"/></image>')
    text = ''.join('<text name="" coloured="true" rotation="0" visible="true"><center x="60" y="60"/>'
                   '<size width="80" height="40"/><attachment-richtextbuffer name="text%d.xml"/></text>' % n
                   for n in range(texts))
    elements = image + text if picture_first else text + image
    entries = [('pad.xml', bytes(900000)), ('image0.bmp', bmp_of_runs(8192, 8192))]
    entries += [('text%d.xml' % n, LINES) for n in range(texts)]
    return zip_of(entries + [('project.xml', (DISC % elements).encode('ascii'))], stored=('pad.xml',))


def shared_floors():
    return {
        'bmp-8192x8192-beside-16-texts.slvprj': picture_beside_texts(16, True),
        '16-texts-beside-bmp-8192x8192.slvprj': picture_beside_texts(16, False),
    }


def image_element(x, y, width, height, coloured=True, name='image0.bmp', rotation=0):
    """An image element of that centre, size and turn naming the entry."""
    return ('<image name="photo" coloured="%s" rotation="%g" visible="true"><center x="%g" y="%g"/>'
            '<size width="%g" height="%g"/><attachment-bitmap name="%s"/></image>'
            % ('true' if coloured else 'false', rotation, x, y, width, height, name))


def picture_of_sizes(count):
    """A BMP of 8192 x 8192 in runs shown by `count` image elements spread over
    the disc, each of a size of its own: 40 to 89 mm wide, 40 mm high and up
    by a millimetre for every 50 elements."""
    elements = [image_element(30 + n * 7 % 61, 30 + n * 11 % 61, 40 + n % 50, 40 + n // 50 % 50)
                for n in range(count)]
    return zip_of([('image0.bmp', bmp_of_runs(8192, 8192)),
                   ('project.xml', (DISC % ''.join(elements)).encode('ascii'))])


def stacked_sizes(count, png):
    """The PNG of 8192 x 8192 shown by `count` image elements all centred on
    the disc, each of a size of its own (as picture_of_sizes sizes them), none
    covering another whole."""
    elements = [image_element(60, 60, 40 + n % 50, 40 + n // 50 % 50, name='image0.png') for n in range(count)]
    return zip_of([('image0.png', png), ('project.xml', (DISC % ''.join(elements)).encode('ascii'))])


def colour_and_grey():
    """That BMP shown beside itself on the disc, once in colour and once in
    grey, each element half the disc."""
    elements = [image_element(30, 60, 58, 116), image_element(90, 60, 58, 116, coloured=False)]
    return zip_of([('image0.bmp', bmp_of_runs(8192, 8192)),
                   ('project.xml', (DISC % ''.join(elements)).encode('ascii'))])


def text_picture_of_3_m():
    """A GIF of 8192 x 8192 in a text element 3 m wide: laid out at the size
    of the picture itself."""
    hexed = gif(8192, 8192, solid_gif_picture(8192, 8192)).hex().upper()
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
            '<paragraphlayout><paragraph><text>a</text><image imagetype="13"><data>%s</data></image></paragraph>'
            '</paragraphlayout></richtext>\n' % hexed)
    element = ('<text name="" coloured="true" rotation="0" visible="true"><center x="60" y="60"/>'
               '<size width="3000" height="3000"/><attachment-richtextbuffer name="text0.xml"/></text>')
    return zip_of([('text0.xml', text.encode('ascii')), ('project.xml', (DISC % element).encode('ascii'))])


def turned_sizes(count, png, turned=True, grey_every=0):
    """The PNG of 8192 x 8192 shown by `count` image elements all centred on
    the disc, each of a size of its own (40 to 89 mm wide, 40 mm high and
    up by 0.3 mm for every 50 elements) and, when turned, by an angle of its
    own (7 + 0.37 n degrees, which the program takes in whole degrees);
    every `grey_every`th element in grey."""
    elements = [image_element(60, 60, 40 + n % 50, round(40 + n // 50 % 150 * 0.3, 1),
                              coloured=grey_every == 0 or n % grey_every != 0, name='image0.png',
                              rotation=round((7 + 0.37 * n) % 360, 2) if turned else 0) for n in range(count)]
    return zip_of([('image0.png', png), ('project.xml', (DISC % ''.join(elements)).encode('ascii'))])


def stacked_texts(count):
    """`count` text elements stacked on the disc's centre, each square of a
    size of its own (100 mm and up by 0.1 mm), all naming one rich text of
    8 paragraphs of 48 words each (2,480 characters: a long text, whose
    picture the editor keeps)."""
    words = ('alpha', 'bravo', 'charlie', 'delta', 'echo', 'foxtrot', 'golf', 'hotel', 'india', 'juliet')
    paragraphs = ''.join('<paragraph><text>%s</text></paragraph>'
                         % ' '.join(words[(n + k) % len(words)] for k in range(48)) for n in range(8))
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
            '<paragraphlayout>%s</paragraphlayout></richtext>\n' % paragraphs)
    elements = ''.join('<text name="" coloured="true" rotation="0" visible="true"><center x="60" y="60"/>'
                       '<size width="%g" height="%g"/><attachment-richtextbuffer name="text0.xml"/></text>'
                       % (round(100 + n * 0.1, 1), round(100 + n * 0.1, 1)) for n in range(count))
    return zip_of([('text0.xml', text.encode('ascii')), ('project.xml', (DISC % elements).encode('ascii'))])


FAINT = (200, 30, 30, 8)
BANDS = [(200, 30, 30), (30, 160, 60), (40, 60, 220), (230, 200, 40)]


@functools.lru_cache(maxsize=None)
def picture_of(kind):
    """The PNG of 8192 x 8192 of that kind: nearly clear, opaque or nearly
    clear in bands (each made once)."""
    if kind == 'faint':
        return rgba_png(8192, 8192, rgba=FAINT)
    if kind == 'opaque':
        return rgba_png(8192, 8192, rgba=(200, 30, 30, 255))
    return banded_png(8192, 8192, BANDS, 8)


def drawing_costs_of_what_nothing_covers(count, texts):
    """Stacks that nothing hides, of `count` pictures and
    `texts` text elements: the PNG of 8192 x 8192 nearly clear (alpha 8),
    turned; opaque and turned; nearly clear in bands of four colours along
    the axes, once in colour and once every other element in grey; and
    long texts stacked."""
    return {
        'png-8192x8192-faint-turned-%d.slvprj' % count: turned_sizes(count, picture_of('faint')),
        'png-8192x8192-opaque-turned-%d.slvprj' % count: turned_sizes(count, picture_of('opaque')),
        'png-8192x8192-faint-bands-%d.slvprj' % count: turned_sizes(count, picture_of('bands'), turned=False),
        'png-8192x8192-faint-bands-grey-%d.slvprj' % count:
            turned_sizes(count, picture_of('bands'), turned=False, grey_every=2),
        'texts-stacked-%d.slvprj' % texts: stacked_texts(texts),
    }


def drawing_costs():
    return {
        'bmp-8192x8192-in-500-sizes.slvprj': picture_of_sizes(500),
        'bmp-8192x8192-in-2000-sizes.slvprj': picture_of_sizes(2000),
        'bmp-8192x8192-colour-and-grey.slvprj': colour_and_grey(),
        'text-gif-8192x8192-3-m-wide.slvprj': text_picture_of_3_m(),
        # Stacks that let through a good part of what lies beneath them: half
        # clear but for a clear pixel in the middle, or 8 of 255 opaque.
        'png-8192x8192-clear-pixel-stacked-2000.slvprj':
            stacked_sizes(2000, rgba_png(8192, 8192, clear=(4096, 4096))),
        'png-8192x8192-few-percent-stacked-2000.slvprj':
            stacked_sizes(2000, rgba_png(8192, 8192, rgba=(200, 30, 30, 8))),
    }


def png_chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)


def flat_png(width, height, rgb):
    """A PNG of 8-bit RGB, every pixel of one colour."""
    row = b'\x00' + bytes(rgb) * width
    packer = zlib.compressobj(6)
    data = b''.join(packer.compress(row) for _ in range(height)) + packer.flush()
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
            png_chunk(b'IDAT', data) + png_chunk(b'IEND', b''))


def flat_tiff(width, height, rgba, rows=4):
    """A little-endian TIFF of 8-bit RGBA (alpha unassociated), every pixel of
    one colour, in deflated strips of `rows` rows: libtiff's raster of the
    picture and a strip's buffer within what the program lets it take."""
    strips = (height + rows - 1) // rows
    whole = zlib.compress(bytes(rgba) * (width * rows), 6)
    last = zlib.compress(bytes(rgba) * (width * (height - rows * (strips - 1))), 6)
    data = [whole] * (strips - 1) + [last]
    count = 10
    bits = 8 + 2 + count * 12 + 4
    offsets = bits + 8
    counts = offsets + 4 * strips
    first = counts + 4 * strips
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 4, bits), (259, 3, 1, 8), (262, 3, 1, 2),
               (273, 4, strips, offsets), (277, 3, 1, 4), (278, 4, 1, rows), (279, 4, strips, counts),
               (338, 3, 1, 2)]
    directory = struct.pack('<H', count)
    for tag, kind, number, value in entries:
        directory += struct.pack('<HHI', tag, kind, number)
        directory += struct.pack('<HH', value, 0) if kind == 3 and number == 1 else struct.pack('<I', value)
    at = first
    places = []
    for strip in data:
        places.append(at)
        at += len(strip)
    return (b'II*\x00' + struct.pack('<I', 8) + directory + struct.pack('<I', 0) + struct.pack('<4H', 8, 8, 8, 8) +
            struct.pack('<%dI' % strips, *places) + struct.pack('<%dI' % strips, *(len(d) for d in data)) +
            b''.join(data))


def flat_gif(width, height, codes, rgb):
    """A GIF of one colour of those codes (solid_gif_picture), its first
    colour `rgb`."""
    data = gif(width, height, codes)
    return data[:13] + bytes(rgb) + data[16:]


def progressive_jpeg(width, height, quantizer):
    """A progressive grey JPEG of one DC scan (every difference 0, a bit a
    block) and no other: read whole whatever scale is asked for (libjpeg
    keeps every block's coefficients). `quantizer` is its table's first
    value."""
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    # A bit 0 a block, the last byte padded with bits 1.
    scan = bytes(blocks // 8) + (bytes([0xff >> (blocks % 8)]) if blocks % 8 else b'')
    jpeg = b'\xff\xd8\xff\xdb\x00\x43\x00' + bytes([quantizer]) + b'\x01' * 63
    jpeg += b'\xff\xc4\x00\x14\x00' + bytes([1]) + bytes(15) + b'\x00'
    jpeg += b'\xff\xc2\x00\x0b\x08' + struct.pack('>HH', height, width) + b'\x01\x01\x11\x00'
    jpeg += b'\xff\xda\x00\x08\x01\x01\x00\x00\x00\x00' + scan
    return jpeg + b'\xff\xd9'


# Image types of wxWidgets for a rich text's pictures.
TYPES = {'tif': 11, 'gif': 13, 'png': 15, 'jpg': 17}


def pictures_in_texts(pictures, kind):
    """A disc project of one text element whose text holds the pictures."""
    images = ''.join('<image imagetype="%d"><data>%s</data></image>' % (TYPES[kind], picture.hex().upper())
                     for picture in pictures)
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
            '<paragraphlayout><paragraph><text>a</text>%s</paragraph></paragraphlayout></richtext>\n' % images)
    return project_with_texts([text.encode('ascii')])


def pictures_as_elements(pictures, kind):
    """A disc project of an image element for each picture, side by side."""
    names = ['image%d.%s' % (n, kind) for n in range(len(pictures))]
    elements = ''.join(image_element(15 + 90 * n / max(1, len(pictures) - 1), 60, 25, 25, name=name)
                       for n, name in enumerate(names))
    return zip_of(list(zip(names, pictures)) + [('project.xml', (DISC % elements).encode('ascii'))])


def floor_pictures():
    """Each kind at the floor of a file's pictures (2^28 pixels), distinct."""
    colours = [(200, 30, 30), (30, 160, 60), (40, 60, 220), (230, 200, 40), (90, 90, 90)]
    codes = solid_gif_picture(8192, 8192)
    return {
        'tif': [flat_tiff(8190, 8190, colours[n] + (255,)) for n in range(4)],
        'jpg': [progressive_jpeg(7320, 7320, n + 1) for n in range(5)],
        'png': [flat_png(8192, 8192, colours[n]) for n in range(4)],
        'gif': [flat_gif(8192, 8192, codes, colours[n]) for n in range(4)],
    }


def many_small_pictures(count, side=362, across=45, pitch=2.6, width=2.5):
    """`count` distinct PNGs of side x side, each shown once by an image
    element `width` mm wide in a grid of `across` columns `pitch` mm apart
    over the disc."""
    names = ['image%d.png' % n for n in range(count)]
    pictures = [flat_png(side, side, (n % 256, n // 256 * 20 % 256, 255 - n % 256)) for n in range(count)]
    elements = ''.join(image_element(3 + n % across * pitch, 3 + n // across * pitch, width, width, name=name)
                       for n, name in enumerate(names))
    return zip_of(list(zip(names, pictures)) + [('project.xml', (DISC % elements).encode('ascii'))])


def many_pictures_printed():
    """The pages of many distinct pictures a print must hold within bounded
    memory: 4,096 in the grid of the 2,048, closer; 2,048 and 4,096 of 16 mm
    spread over the disc, where the printer's resolution asks for nearly
    each picture's own pixels."""
    return {
        'png-362x362-distinct-4096.slvprj': many_small_pictures(4096, across=64, pitch=1.8, width=1.75),
        'png-362x362-distinct-2048-16mm.slvprj': many_small_pictures(2048, across=45, pitch=2.3, width=16),
        'png-362x362-distinct-4096-16mm.slvprj': many_small_pictures(4096, across=64, pitch=1.6, width=16),
    }


def texts_beneath_turned(texts, pictures):
    """`texts` stacked texts (stacked_texts) beneath `pictures` elements of
    the nearly clear PNG, turned (turned_sizes)."""
    stacked = zipfile.ZipFile(io.BytesIO(stacked_texts(texts)))
    turned = zipfile.ZipFile(io.BytesIO(turned_sizes(pictures, picture_of('faint'))))
    below = stacked.read('project.xml').decode('ascii')
    above = turned.read('project.xml').decode('ascii')
    start = above.index('<image ')
    end = above.rindex('</image>') + len('</image>')
    at = below.rindex('</graphic-document>')
    xml = below[:at] + above[start:end] + below[at:]
    return zip_of([('text0.xml', stacked.read('text0.xml')), ('image0.png', turned.read('image0.png')),
                   ('project.xml', xml.encode('ascii'))])


def step_costs():
    files = {}
    for kind, pictures in floor_pictures().items():
        files['%s-at-the-floor-in-texts.slvprj' % kind] = pictures_in_texts(pictures, kind)
        # A project names the pictures of its elements as JPEG, PNG or BMP
        # files only.
        if kind in ('jpg', 'png'):
            files['%s-at-the-floor-as-elements.slvprj' % kind] = pictures_as_elements(pictures, kind)
    files['png-362x362-distinct-2048.slvprj'] = many_small_pictures(2048)
    files['texts-150-beneath-turned-500.slvprj'] = texts_beneath_turned(150, 500)
    files['texts-600-beneath-turned-5000.slvprj'] = texts_beneath_turned(600, 5000)
    return files


def main():
    if len(sys.argv) > 2 and sys.argv[1] == '--step-costs':
        os.makedirs(sys.argv[2], exist_ok=True)
        for name, data in step_costs().items():
            with open(os.path.join(sys.argv[2], name), 'wb') as out:
                out.write(data)
        return
    if len(sys.argv) > 2 and sys.argv[1] == '--many-pictures':
        os.makedirs(sys.argv[2], exist_ok=True)
        for name, data in many_pictures_printed().items():
            with open(os.path.join(sys.argv[2], name), 'wb') as out:
                out.write(data)
        return
    if len(sys.argv) > 2 and sys.argv[1] == '--large':
        os.makedirs(sys.argv[2], exist_ok=True)
        files = drawing_costs_of_what_nothing_covers(2000, 600)
        files['png-8192x8192-faint-turned-7500.slvprj'] = turned_sizes(7500, picture_of('faint'))
        # Each picture, and the text, shown once.
        files.update(drawing_costs_of_what_nothing_covers(1, 1))
        for name, data in files.items():
            with open(os.path.join(sys.argv[2], name), 'wb') as out:
                out.write(data)
        return
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'regressions')
    os.makedirs(os.path.join(root, 'project'), exist_ok=True)
    files = list(costly_pictures().items()) + list(shared_floors().items()) + list(drawing_costs().items())
    files += list(drawing_costs_of_what_nothing_covers(500, 150).items())
    for name, data in files:
        with open(os.path.join(root, 'project', name), 'wb') as out:
            out.write(data)


if __name__ == '__main__':
    main()
