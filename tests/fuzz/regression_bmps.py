"""The BMP forms of the fuzz regression inputs: every header size, bit depth,
compression and palette the readers take, and the BMPs whose runs
wxWidgets wrote past its buffer."""
import struct

from regression_builders import rows


def table_colour(index):
    """A test colour of each index (0xRRGGBB), as tests/support/palette_pictures.h makes them."""
    return ((index * 37 + 11) % 256) << 16 | ((index * 91 + 7) % 256) << 8 | (255 - index % 256)


def bmp_rows(width, height, bits, value, top_down=False):
    """Rows of pixels of the bits given, each row padded to 4 bytes, the bottom
    row first (the top one of a picture from the top down); value(x, y) gives
    an index, or a pixel of 16, 24 or 32 bits (x, y from the top left)."""
    out = b''
    for y in (range(height) if top_down else range(height - 1, -1, -1)):
        if bits >= 16:
            row = b''.join(value(x, y).to_bytes(4, 'little')[:bits // 8] for x in range(width))
        else:
            packed = 0
            for x in range(width):
                packed = (packed << bits) | value(x, y)
            count = (width * bits + 7) // 8
            row = (packed << (count * 8 - width * bits)).to_bytes(count, 'big')
        out += row + b'\x00' * (-len(row) % 4)
    return out


def bmp_file(width, height, bits, pixels, header=40, compression=0, colours=(), used=None, masks=(), top_down=False,
             gap=b'', planes=1):
    """A BMP of the header size given: the header, the masks of a 40-byte
    header of bit fields after it, the colours (0xRRGGBB; 3 bytes each after a
    12-byte header), bytes of a gap, the pixels; a negative height runs from
    the top down."""
    stored = -height if top_down else height
    if header == 12:
        info = struct.pack('<IHHHH', 12, width & 0xffff, stored & 0xffff, planes, bits)
    else:
        info = struct.pack('<IiiHH', header, width, stored, planes, bits)
        if header >= 40:
            info += struct.pack('<IIiiII', compression, len(pixels), 2835, 2835,
                                len(colours) if used is None else used, 0)
        if header >= 52:
            info += b''.join(struct.pack('<I', mask) for mask in masks[:3 if header < 56 else 4])
        info = info[:header].ljust(header, b'\x00')
    after = b''.join(struct.pack('<I', mask) for mask in masks[:3]) if header == 40 and compression == 3 else b''
    table = b''.join(struct.pack('<I', colour)[:3 if header == 12 else 4] for colour in colours)
    offset = 14 + len(info) + len(after) + len(table) + len(gap)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + after + table + gap + pixels


def patched(data, at, value):
    """The bytes with those at the place replaced."""
    return data[:at] + value + data[at + len(value):]


def bmp_forms():
    """BMPs of every form the picture reader takes and of forms it refuses,
    pictures of 7 x 5 (each row padded), for the table test of
    tests/wxutil/picture and as the picture fuzzer's seeds. Each is named for
    what the test expects of it: bmp-form-* decode as ImageMagick decoded them
    when they were made (or both refused them), bmp-departure-* as ImageMagick
    decodes their *.twin.bmp (a form it reads right: see
    wxutil/picture/BmpPicture.h), bmp-refused-* are refused whatever
    ImageMagick makes of them. What the program must make of each is written
    by tools/images/make_bmp_results.py: make it again after a change here."""
    w, h = 7, 5
    sixteen = [table_colour(n) for n in range(16)]
    full = [table_colour(n) for n in range(256)]

    def index(n):
        return lambda x, y: (x + 3 * y) % n

    def rgb(x, y):
        return ((x * 37) % 256) << 16 | ((y * 51 + x) % 256) << 8 | ((x * y * 13 + 40) % 256)

    def argb(x, y):
        return ((x * 40 + y * 5) % 256) << 24 | rgb(x, y)

    files = {}
    form, departure, refused = {}, {}, {}
    palette = {1: full[:2], 4: sixteen, 8: full}
    # Each header size and depth, plain rows from the bottom up.
    for header in (12, 40, 52, 56, 108, 124):
        for bits in (1, 4, 8, 24):
            form['h%d-%dbit' % (header, bits)] = bmp_file(
                w, h, bits, bmp_rows(w, h, bits, index(1 << bits) if bits <= 8 else rgb), header,
                colours=palette.get(bits, ()))
    def rgb555(x, y):
        return (x * 1234 + y * 4321) & 0x7fff

    for header in (12, 40, 124):
        form['h%d-16bit-555' % header] = bmp_file(w, h, 16, bmp_rows(w, h, 16, rgb555), header)
        form['h%d-32bit' % header] = bmp_file(w, h, 32, bmp_rows(w, h, 32, rgb), header)
    # OS/2 2.x headers, which ImageMagick misreads: beside the same pictures
    # with a 40-byte header.
    for header in (16, 64):
        for bits in (1, 4, 8, 24, 32):
            rows = bmp_rows(w, h, bits, index(1 << bits) if bits <= 8 else rgb)
            colours = palette.get(bits, ())
            departure['h%d-%dbit' % (header, bits)] = (bmp_file(w, h, bits, rows, header, colours=colours),
                                                        bmp_file(w, h, bits, rows, 40, colours=colours))
    # From the top down.
    for bits in (1, 4, 8, 16, 24, 32):
        value = index(1 << bits) if bits <= 8 else rgb if bits != 16 else (lambda x, y: (x * 999 + y * 77) & 0x7fff)
        form['top-down-%dbit' % bits] = bmp_file(w, h, bits, bmp_rows(w, h, bits, value, True), 40,
                                                 colours=palette.get(bits, ()), top_down=True)
    form['top-down-h124-8bit'] = bmp_file(w, h, 8, bmp_rows(w, h, 8, index(256), True), 124, colours=full,
                                          top_down=True)
    # Colour tables: shorter than the pixels index, its indices within it or
    # not (black where ImageMagick takes the first colour); longer.
    form['table-of-5-8bit'] = bmp_file(w, h, 8, bmp_rows(w, h, 8, index(5)), colours=full[:5])
    form['table-of-3-4bit'] = bmp_file(w, h, 4, bmp_rows(w, h, 4, index(3)), colours=sixteen[:3])
    form['table-of-1-1bit-index-0'] = bmp_file(w, h, 1, bmp_rows(w, h, 1, lambda x, y: 0), colours=full[:1])
    form['table-counted-0-1bit'] = bmp_file(w, h, 1, bmp_rows(w, h, 1, index(2)), colours=full[:2], used=0)
    for bits, count in ((1, 1), (4, 5), (8, 9)):
        rows = bmp_rows(w, h, bits, index(1 << bits))
        departure['table-of-%d-%dbit-indices-past-it' % (count, bits)] = (
            bmp_file(w, h, bits, rows, colours=full[:count]),
            bmp_file(w, h, bits, rows, colours=full[:count] + [0] * ((1 << bits) - count)))
    for bits, count in ((1, 3), (4, 17), (8, 300)):
        rows = bmp_rows(w, h, bits, index(1 << bits))
        departure['table-of-%d-%dbit' % (count, bits)] = (
            bmp_file(w, h, bits, rows, colours=[table_colour(n) for n in range(count)]),
            bmp_file(w, h, bits, rows, colours=full[:1 << bits]))
    # Pixels after a gap, and pixels said to start inside the table.
    form['gap-before-pixels'] = bmp_file(w, h, 8, bmp_rows(w, h, 8, index(16)), colours=sixteen, gap=bytes(37))
    inside = bmp_file(w, h, 4, bmp_rows(w, h, 4, index(16)) + bytes(40), colours=sixteen)
    form['pixels-inside-table'] = patched(inside, 10, struct.pack('<I', 14 + 40 + 24))
    # Bit fields.
    rgb565 = (0xf800, 0x07e0, 0x001f)
    def rgb565_pixel(x, y):
        return (x * 9001 + y * 313) & 0xffff

    form['bitfields-h40-16bit-565'] = bmp_file(w, h, 16, bmp_rows(w, h, 16, rgb565_pixel), 40, 3, masks=rgb565)
    # Zeros after a 52-byte header, where ImageMagick reads an alpha mask.
    form['bitfields-h52-16bit-565'] = bmp_file(w, h, 16, bmp_rows(w, h, 16, rgb565_pixel), 52, 3, masks=rgb565,
                                               gap=bytes(4))
    form['bitfields-h56-16bit-555'] = bmp_file(w, h, 16, bmp_rows(w, h, 16, rgb555), 56, 3,
                                               masks=(0x7c00, 0x03e0, 0x001f, 0))
    argb_masks = (0xff0000, 0xff00, 0xff, 0xff000000)
    for header in (56, 108, 124):
        form['bitfields-h%d-32bit-argb' % header] = bmp_file(w, h, 32, bmp_rows(w, h, 32, argb), header, 3,
                                                             masks=argb_masks)
    form['bitfields-h124-32bit-rgba'] = bmp_file(w, h, 32, bmp_rows(w, h, 32, argb), 124, 3,
                                                 masks=(0xff000000, 0xff0000, 0xff00, 0xff))
    form['bitfields-h40-32bit-bgr'] = bmp_file(w, h, 32, bmp_rows(w, h, 32, rgb), 40, 3, masks=(0xff, 0xff00, 0xff0000))
    form['bitfields-h124-32bit-no-blue'] = bmp_file(w, h, 32, bmp_rows(w, h, 32, rgb), 124, 3,
                                                    masks=(0xff0000, 0xff00, 0, 0))
    form['h40-32bit-alpha-bytes'] = bmp_file(w, h, 32, bmp_rows(w, h, 32, argb), 40)
    form['h124-32bit-alpha-bytes-not-alpha'] = bmp_file(w, h, 32, bmp_rows(w, h, 32, argb), 124)

    def spread(value, bits):
        out, at = 0, 8 - bits
        while True:
            out |= value << at if at >= 0 else value >> -at
            if at <= 0:
                return out
            at -= bits

    def pixel4444(x, y):
        return (x * 5 + y * 3) % 16 << 12 | (x * 7) % 16 << 8 | (y * 11) % 16 << 4 | (x + y) % 16

    def argb_of4444(x, y):
        p = pixel4444(x, y)
        return sum(spread(p >> (4 * n) & 15, 4) << (8 * n) for n in range(4))

    departure['bitfields-h124-16bit-4444'] = (
        bmp_file(w, h, 16, bmp_rows(w, h, 16, pixel4444), 124, 3, masks=(0x0f00, 0x00f0, 0x000f, 0xf000)),
        bmp_file(w, h, 32, bmp_rows(w, h, 32, argb_of4444), 124, 3, masks=argb_masks))

    def pixel1555(x, y):
        return ((x + y) % 2) << 15 | (x * 1234 + y * 4321) & 0x7fff

    def argb_of1555(x, y):
        p = pixel1555(x, y)
        return (255 if p >> 15 else 0) << 24 | sum(spread(p >> (5 * n) & 31, 5) << (8 * n) for n in range(3))

    departure['bitfields-h124-16bit-1555'] = (
        bmp_file(w, h, 16, bmp_rows(w, h, 16, pixel1555), 124, 3, masks=(0x7c00, 0x03e0, 0x001f, 0x8000)),
        bmp_file(w, h, 32, bmp_rows(w, h, 32, argb_of1555), 124, 3, masks=argb_masks))

    def pixel101010(x, y):
        return (x * 147) % 1024 << 20 | (y * 211 + x) % 1024 << 10 | (x * y * 31 + 5) % 1024

    def rgb_of101010(x, y):
        p = pixel101010(x, y)
        return sum((p >> (10 * n + 2) & 255) << (8 * n) for n in range(3))

    departure['bitfields-h124-32bit-10-10-10'] = (
        bmp_file(w, h, 32, bmp_rows(w, h, 32, pixel101010), 124, 3, masks=(0x3ff00000, 0xffc00, 0x3ff, 0)),
        bmp_file(w, h, 24, bmp_rows(w, h, 24, rgb_of101010), 40))
    # Alpha 0 everywhere is no alpha (ImageMagick: transparent).
    departure['bitfields-h124-32bit-alpha-0'] = (
        bmp_file(w, h, 32, bmp_rows(w, h, 32, rgb), 124, 3, masks=argb_masks),
        bmp_file(w, h, 24, bmp_rows(w, h, 24, rgb), 40))

    # Alpha masks wider than 8 bits, of 16 bits over red, green and blue of
    # 5, 6 and 5 bits, and of 10 bits over red, green and blue of 2 bits
    # each: alpha whose values lie only below the top 8 bits is 0 spread over
    # 8 bits, no alpha (ImageMagick: nearly transparent); alpha with values
    # in the top 8 bits keeps them.
    def rgb_of565(p):
        return spread(p >> 11 & 31, 5) << 16 | spread(p >> 5 & 63, 6) << 8 | spread(p & 31, 5)

    def rgb_of222(p):
        return spread(p >> 4 & 3, 2) << 16 | spread(p >> 2 & 3, 2) << 8 | spread(p & 3, 2)

    def pixel16_565(x, y, low):
        alpha = (x * 23 + y * 5) % 256 if low else (x * 9001 + y * 777 + 300) % 65536
        return alpha << 16 | rgb565_pixel(x, y)

    def pixel10_222(x, y, low):
        alpha = (x * 7 + y * 3) % 4 if low else (x * 150 + y * 41) % 1024
        return alpha << 6 | (x * 11 + y * 5) % 64

    for low in (True, False):
        below = 'below-top-8-bits' if low else 'in-top-8-bits'
        wide = bmp_file(w, h, 32, bmp_rows(w, h, 32, lambda x, y: pixel16_565(x, y, low)), 124, 3,
                        masks=(0xf800, 0x07e0, 0x001f, 0xffff0000))
        narrow = bmp_file(w, h, 16, bmp_rows(w, h, 16, lambda x, y: pixel10_222(x, y, low)), 124, 3,
                          masks=(0x0030, 0x000c, 0x0003, 0xffc0))
        if low:
            twin_wide = bmp_file(w, h, 24, bmp_rows(w, h, 24, lambda x, y: rgb_of565(rgb565_pixel(x, y))), 40)
            twin_narrow = bmp_file(w, h, 24, bmp_rows(w, h, 24, lambda x, y: rgb_of222(pixel10_222(x, y, low))), 40)
        else:
            twin_wide = bmp_file(w, h, 32, bmp_rows(w, h, 32, lambda x, y: (pixel16_565(x, y, low) >> 24) << 24 |
                                                    rgb_of565(rgb565_pixel(x, y))), 124, 3, masks=argb_masks)
            twin_narrow = bmp_file(w, h, 32, bmp_rows(w, h, 32, lambda x, y: (pixel10_222(x, y, low) >> 8) << 24 |
                                                      rgb_of222(pixel10_222(x, y, low))), 124, 3, masks=argb_masks)
        departure['bitfields-h124-32bit-alpha-16-bits-' + below] = (wide, twin_wide)
        departure['bitfields-h124-16bit-alpha-10-bits-' + below] = (narrow, twin_narrow)

    # Runs of 8 bits over 7 x 5 (16 colours): count and index, or 0 and 0
    # (row's end), 1 (picture's end), 2 (a move right and up), 3 and more
    # (indices as they are, padded to two bytes).
    def runs8(name, runs, top_down=False, colours=sixteen, header=40, kind=None):
        (kind if kind is not None else form)['rle8-' + name] = bmp_file(
            w, h, 8, runs, header, 1, colours=colours, top_down=top_down)

    runs8('as-encoders-write', b'\x03\x01\x00\x04\x02\x03\x04\x05\x00\x00\x07\x06\x00\x00\x02\x07\x05\x08\x00\x00'
                               b'\x00\x03\x09\x0a\x0b\x00\x04\x0c\x00\x00\x07\x0d\x00\x00\x00\x01')
    runs8('run-past-row-end', b'\x0c\x01\x00\x00\x07\x02\x00\x00\x09\x03\x00\x01')
    runs8('absolute-past-row-end', b'\x00\x0b' + bytes(range(1, 12)) + b'\x00\x00\x00\x00\x03\x04\x00\x01')
    runs8('absolute-past-picture-end', b'\x02\x05\x00\xff' + bytes(n % 16 for n in range(255)) + b'\x00\x05\x00\x01')
    runs8('run-past-picture-end', b'\x01\x02' + b'\xff\x03' * 3 + b'\x00\x01')
    runs8('move-past-right-edge', b'\x02\x01\x00\x02\x09\x01\x03\x02\x00\x02\x06\x00\x04\x03\x00\x01')
    runs8('move-past-top', b'\x03\x01\x00\x02\x02\x09\x05\x02\x00\x01')
    runs8('move-to-last-pixel', b'\x03\x01\x00\x02\x03\x04\x09\x02\x00\x01')
    runs8('row-ends-past-top', b'\x02\x01' + b'\x00\x00' * 7 + b'\x05\x02\x00\x01')
    runs8('cut-in-run', b'\x03\x01\x00\x00\x04')
    runs8('cut-in-absolute', b'\x03\x01\x00\x06\x02\x03')
    runs8('cut-in-move', b'\x03\x01\x00\x02\x01')
    runs8('cut-after-absolute', b'\x00\x05\x01\x02\x03\x04\x05')
    runs8('without-end', b'\x07\x01\x00\x00\x07\x02')
    runs8('moves-of-nothing', b'\x02\x01' + b'\x00\x02\x00\x00' * 50 + b'\x03\x02\x00\x01')
    # Runs from the top down: no writer makes them.
    runs8('top-down', b'\x07\x01\x00\x00\x03\x02\x00\x03\x03\x04\x05\x00\x00\x00\x0e\x06\x00\x01', top_down=True,
          kind=refused)
    runs8('top-down-move-past-bottom', b'\x02\x01\x00\x02\x03\x02\x09\x05\x00\x02\x00\x09\x01\x01\x00\x01',
          top_down=True, kind=refused)
    runs8('table-of-3', b'\x04\x01\x00\x03\x00\x01\x02\x00\x00\x00\x07\x02\x00\x01', colours=sixteen[:3])
    runs8('table-of-256', b'\x04\xf1\x00\x03\x80\x81\x82\x00\x00\x00\x07\xfe\x00\x01', colours=full)
    runs8('table-of-17', b'\x04\x10\x00\x03\x00\x01\x0f\x00\x00\x00\x07\x02\x00\x01', colours=full[:17])
    # Runs of 4 bits: two indices a byte, the high one first, by turns.
    def runs4(name, runs, top_down=False, colours=sixteen, header=40, kind=None, used=None):
        (kind if kind is not None else form)['rle4-' + name] = bmp_file(
            w, h, 4, runs, header, 2, colours=colours, top_down=top_down, used=used)

    runs4('as-encoders-write', b'\x07\x12\x00\x00\x00\x04\x34\x56\x03\x78\x00\x00\x00\x07\x9a\xbc\xde\xf0\x00\x00'
                               b'\x04\x11\x03\x22\x00\x00\x00\x05\x12\x34\x50\x00\x00\x00\x00\x01')
    runs4('run-past-row-end', b'\x0b\x12\x00\x00\x09\x34\x00\x01')
    for count in range(3, 10):
        nibbles = bytes(((2 * n + 1) % 16) << 4 | (2 * n + 2) % 16 for n in range((count + 1) // 2))
        pad = b'\x00' if count % 4 in (1, 2) else b''
        runs4('absolute-of-%d' % count, b'\x00' + bytes([count]) + nibbles + pad + b'\x02\x77\x00\x00\x03\x55\x00\x01')
    runs4('absolute-past-picture-end', b'\x00\xff' + b'\x9a' * 128 + b'\x00\x01')
    runs4('move-past-right-edge', b'\x02\x12\x00\x02\x0a\x00\x05\x34\x00\x01')
    runs4('move-past-top', b'\x02\x12\x00\x02\x01\x07\x05\x34\x00\x01')
    runs4('cut-in-absolute', b'\x02\x12\x00\x09\x34\x56')
    runs4('top-down', b'\x07\x12\x00\x00\x00\x03\x34\x50\x03\x66\x00\x01', top_down=True, kind=refused)
    runs4('table-of-5', b'\x07\x01\x00\x00\x05\x23\x00\x04\x40\x12\x00\x01', colours=sixteen[:5])
    # Runs after an OS/2 2.x header of 64 bytes.
    rows8 = b'\x03\x01\x00\x04\x02\x03\x04\x05\x00\x00\x07\x06\x00\x01'
    departure['rle8-h64'] = (bmp_file(w, h, 8, rows8, 64, 1, colours=sixteen),
                             bmp_file(w, h, 8, rows8, 40, 1, colours=sixteen))
    rows4 = b'\x07\x12\x00\x00\x00\x04\x34\x56\x03\x78\x00\x01'
    departure['rle4-h64'] = (bmp_file(w, h, 4, rows4, 64, 2, colours=sixteen),
                             bmp_file(w, h, 4, rows4, 40, 2, colours=sixteen))
    departure['rle4-table-of-17'] = (bmp_file(w, h, 4, rows4, 40, 2, colours=full[:17]),
                                     bmp_file(w, h, 4, rows4, 40, 2, colours=full[:16]))

    # Refused, as ImageMagick refuses them.
    plain = bmp_file(w, h, 24, bmp_rows(w, h, 24, rgb))
    form['width-0'] = bmp_file(0, h, 24, b'')
    form['width-negative'] = patched(plain, 18, struct.pack('<i', -w))
    form['height-0'] = bmp_file(w, 0, 24, b'')
    form['planes-2'] = bmp_file(w, h, 24, bmp_rows(w, h, 24, rgb), planes=2)
    form['bits-2'] = bmp_file(w, h, 2, bmp_rows(w, h, 2, index(4)), colours=full[:4])
    form['bits-64'] = bmp_file(w, h, 64, bytes(8 * w * h))
    for compression, name in ((4, 'jpeg'), (5, 'png'), (6, 'alpha-bitfields'), (7, 'unknown')):
        form['compression-%s' % name] = patched(plain, 30, struct.pack('<I', compression))
    form['rle8-of-4bit'] = bmp_file(w, h, 4, b'\x02\x01\x00\x01', compression=1, colours=sixteen)
    form['bitfields-of-8bit'] = bmp_file(w, h, 8, bmp_rows(w, h, 8, index(16)), compression=3, colours=sixteen,
                                         masks=rgb565)
    form['table-cut'] = bmp_file(w, h, 8, b'', colours=full[:10], used=200)
    form['rows-cut'] = patched(plain[:-3], 2, struct.pack('<I', len(plain) - 3))
    form['size-field-past-end'] = patched(plain, 2, struct.pack('<I', len(plain) + 1))
    form['pixels-at-0'] = patched(plain, 10, struct.pack('<I', 0))
    form['pixels-past-end'] = patched(plain, 10, struct.pack('<I', len(plain) + 4))
    form['header-125'] = patched(plain, 14, struct.pack('<I', 125))
    form['header-200'] = patched(plain, 14, struct.pack('<I', 200))
    # Runs in fewer bytes than a 256th of their rows.
    form['rle8-2048x2048-of-4-bytes'] = bmp_file(2048, 2048, 8, b'\x01\x01\x00\x01', compression=1, colours=sixteen)
    # OS/2 pictures 32,768 and 65,535 wide: ImageMagick and wxWidgets read
    # the width as signed.
    for width in (32768, 65535):
        form['h12-width-%d' % width] = bmp_file(width, 1, 1, bmp_rows(width, 1, 1, lambda x, y: x % 2), 12,
                                                colours=full[:2])
    # Refused whatever ImageMagick makes of them: header sizes no BMP has,
    # sides above what wxWidgets' handler takes, masks that are no runs of
    # bits, bit fields of 24 bits, OS/2 2.x compressions, pixels said to
    # start inside the header, an OS/2 height of 65,535.
    for header in (13, 20, 39, 41, 63, 100):
        refused['header-%d' % header] = patched(plain, 14, struct.pack('<I', header))
    refused['header-minus-1'] = patched(plain, 14, struct.pack('<i', -1))
    refused['width-40000'] = bmp_file(40000, 1, 1, bmp_rows(40000, 1, 1, lambda x, y: x % 2), colours=full[:2])
    refused['height-40000-rows-missing'] = bmp_file(1, 40000, 1, b'', colours=full[:2])
    refused['h12-height-65535-rows-missing'] = bmp_file(1, 65535, 1, b'', 12, colours=full[:2])
    refused['bitfields-of-24bit'] = bmp_file(w, h, 24, bmp_rows(w, h, 24, rgb), compression=3, masks=rgb565)
    refused['bitfields-not-runs'] = bmp_file(w, h, 16, bmp_rows(w, h, 16, lambda x, y: x * y), 40, 3,
                                             masks=(0xf00f, 0x07e0, 0x0010))
    refused['bitfields-past-pixel'] = bmp_file(w, h, 16, bmp_rows(w, h, 16, lambda x, y: x * y), 40, 3,
                                               masks=(0x1f0000, 0x07e0, 0x001f))
    for compression in (3, 4):
        refused['h64-compression-%d' % compression] = bmp_file(w, h, 24, bmp_rows(w, h, 24, rgb), 64, compression)
    refused['pixels-inside-header'] = patched(plain, 10, struct.pack('<I', 45))

    for name, data in form.items():
        files['bmp-form-%s.bmp' % name] = data
    for name, (data, twin) in departure.items():
        files['bmp-departure-%s.bmp' % name] = data
        files['bmp-departure-%s.twin.bmp' % name] = twin
    for name, data in refused.items():
        files['bmp-refused-%s.bmp' % name] = data
    return files


def wx_overrun_bmps():
    """16 x 16 BMPs whose headers wxWidgets 3.2 read as 40 bytes whatever they
    said, or whose table it took as 256 colours, with runs past every edge:
    absolute runs past the row and the picture, moves past the last row. Its
    decoder wrote past the picture's buffer, and before it after a move. The
    first (a header of 16 bytes: plain rows of 4 bits) and the second (17
    colours for indices of 4 bits) decode, the third (39 bytes, no BMP header
    size) is refused."""
    sixteen = [table_colour(n) for n in range(16)]
    runs4 = (b'\x00\xff' + b'\x5a' * 128 + b'\x00\x00' + b'\x00\x02\x00\xc8' + b'\x10\x33' +
             (b'\x00\x02\xff\x10' + b'\x00\xfe' + b'\x6b' * 127) * 3 + b'\x00\x01')
    runs8 = (b'\x00\xff' + bytes(range(255)) + b'\x00' + b'\x00\x02\x00\xc8' + b'\x10\x21' +
             (b'\x00\x02\xff\x10' + b'\x00\xff' + bytes(range(255, 0, -1)) + b'\x00') * 5 + b'\x00\x01')
    header16 = patched(bmp_file(16, 16, 4, runs4, 40, 2, colours=sixteen), 14, struct.pack('<I', 16))
    colours17 = bmp_file(16, 16, 4, runs4, 40, 2, colours=[table_colour(n) for n in range(17)])
    header39 = patched(bmp_file(16, 16, 8, runs8, 40, 1, colours=[table_colour(n) for n in range(256)]), 14,
                       struct.pack('<I', 39))
    return {'runs-of-4-bits-header-16': header16, 'runs-of-4-bits-17-colours': colours17,
            'runs-of-8-bits-header-39': header39}
