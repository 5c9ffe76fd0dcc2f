"""Builders of the fuzz regression inputs: big-endian numbers, PNG, MNG and
JNG chunks, JPEG pictures made by cjpeg, zip archives, GIF, BMP and TIFF
files, and projects whose texts or pictures hold them."""
import io
import struct
import subprocess
import zipfile
import zlib


def be32(value):
    return struct.pack('>I', value & 0xffffffff)


def be16(value):
    return struct.pack('>H', value & 0xffff)


def chunk(kind, data=b''):
    return be32(len(data)) + kind + data + be32(zlib.crc32(kind + data))


PNG = b'\x89PNG\r\n\x1a\n'
JNG = b'\x8bJNG\r\n\x1a\n'
MNG = b'\x8aMNG\r\n\x1a\n'


def mhdr(width, height):
    # Frame size, ticks per second, layer count, frame count, play time, profile.
    return chunk(b'MHDR', be32(width) + be32(height) + be32(1000) + be32(0) * 4)


def ihdr(width, height, depth=8, colour=6):
    return chunk(b'IHDR', be32(width) + be32(height) + bytes([depth, colour, 0, 0, 0]))


def rows(width, height, bytes_per_pixel, value=0):
    line = b'\x00' + bytes([value]) * (width * bytes_per_pixel)
    return chunk(b'IDAT', zlib.compress(line * height, 9))


def png_huge_chunk(kind):
    """57 bytes: a 1 x 1 header, a chunk declaring 1 GiB with four bytes of
    it, IEND."""
    return PNG + ihdr(1, 1) + be32(1 << 30) + kind + b'\0' * 4 + chunk(b'IEND')


def grey(width, height):
    return ihdr(width, height, 8, 0) + rows(width, height, 1) + chunk(b'IEND')


def magnification(first, last, method_x, mx, my, ml, mr, mt, mb, method_y):
    return chunk(b'MAGN', be16(first) + be16(last) + bytes([method_x]) + be16(mx) + be16(my) + be16(ml) + be16(mr) +
                 be16(mt) + be16(mb) + bytes([method_y]))


def loop(iterations):
    return chunk(b'LOOP', b'\0' + be32(iterations))


def png(width, height):
    pixels = rows(width, height, 4, 0x80)
    return PNG + ihdr(width, height) + pixels + chunk(b'IEND')


def jpeg(width, height):
    """A small baseline JPEG made by cjpeg from a grey picture."""
    ppm = b'P6\n%d %d\n255\n' % (width, height) + bytes([90, 120, 200]) * (width * height)
    return subprocess.run(['cjpeg', '-quality', '80'], input=ppm, stdout=subprocess.PIPE, check=True).stdout


def jpeg_claiming(width, height):
    """A JPEG whose frame header claims the size, with one stray zero byte
    before the frame marker: libjpeg passes over it with a warning and reads
    the size, a plain marker walk gives up."""
    data = bytearray(jpeg(16, 16))
    sof = data.find(b'\xff\xc0')
    data[sof + 5:sof + 7] = be16(height)
    data[sof + 7:sof + 9] = be16(width)
    return bytes(data[:sof]) + b'\x00' + bytes(data[sof:])


def zip_of(entries, stored=()):
    """A zip of (name, bytes) entries with fixed times."""
    out = io.BytesIO()
    with zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0))
            info.create_system = 3
            kind = 0o040000 if name.endswith('/') else 0o100000
            info.external_attr = (kind | (0o755 if name.endswith('/') else 0o644)) << 16
            info.compress_type = zipfile.ZIP_STORED if name in stored else zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    return out.getvalue()


def with_bad_crc(archive, marker):
    """The archive with one byte of a stored entry's data changed: its CRC no
    longer fits."""
    at = archive.index(marker)
    return archive[:at] + b'X' + archive[at + 1:]

def le16(value):
    return struct.pack('<H', value & 0xffff)


def gif_frame(width, height, data=b'\x02\x02\x44\x01\x00'):
    """A picture of the size with the given minimum code size and data."""
    return b',' + le16(0) + le16(0) + le16(width) + le16(height) + b'\x00' + data


def gif(width, height, frames):
    """A GIF of a 2-colour screen of the size and the pictures."""
    return b'GIF89a' + le16(width) + le16(height) + b'\x80\x00\x00' + b'\x00\x00\x00\xff\xff\xff' + frames + b';'


def bmp(width, height, pixels=b''):
    """A 24-bit BMP of the size with the pixel bytes given."""
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 54 + len(pixels), 0, 0, 54) + info + pixels


def tiff(width, height, pixels=b''):
    """A little-endian uncompressed RGB TIFF of the size, one strip."""
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 3, 8 + 2 + 9 * 12 + 4), (259, 3, 1, 1),
               (262, 3, 1, 2), (273, 4, 1, 8 + 2 + 9 * 12 + 4 + 6), (277, 3, 1, 3), (278, 4, 1, height),
               (279, 4, 1, len(pixels))]
    directory = struct.pack('<H', len(entries))
    for tag, kind, count, value in entries:
        directory += struct.pack('<HHII', tag, kind, count, value)
    return b'II*\x00' + struct.pack('<I', 8) + directory + struct.pack('<I', 0) + struct.pack('<HHH', 8, 8, 8) + pixels


def jpeg_of_empty_scans(width, height, components, progressive, scans=1):
    """A JPEG of components sampled 1 x 1 whose scans hold no data, as
    tests/support/jpeg_files.h makes it: progressive, a DC scan of one
    component after the other (10 bytes each); sequential, one scan of all
    components. libjpeg walks every block of the picture in each scan and
    keeps the coefficients of a progressive picture, 2 bytes a pixel and
    component."""
    jpeg = b'\xff\xd8\xff\xdb\x00\x43\x00' + b'\x01' * 64
    jpeg += b'\xff\xc4\x00\x14\x00\x01' + bytes(16)
    jpeg += (b'\xff\xc2' if progressive else b'\xff\xc0') + be16(8 + 3 * components) + b'\x08' + be16(height) + \
        be16(width) + bytes([components])
    for c in range(1, components + 1):
        jpeg += bytes([c, 0x11, 0])
    if progressive:
        for scan in range(scans):
            jpeg += b'\xff\xda\x00\x08\x01' + bytes([scan % components + 1, 0, 0, 0, 0])
    else:
        jpeg += b'\xff\xda' + be16(6 + 2 * components) + bytes([components])
        for c in range(1, components + 1):
            jpeg += bytes([c, 0])
        jpeg += b'\x00\x3f\x00'
    return jpeg + b'\xff\xd9'


def tiff_of_one_strip(width, height, samples, bits, strip):
    """A little-endian TIFF of one deflate strip of RGB samples with an
    unassociated alpha, all rows in the strip."""
    after = 8 + 2 + 10 * 12 + 4
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, samples, after), (259, 3, 1, 8), (262, 3, 1, 2),
               (273, 4, 1, after + 2 * samples), (277, 3, 1, samples), (278, 4, 1, height), (279, 4, 1, len(strip)),
               (338, 3, 1, 2)]
    directory = struct.pack('<H', len(entries))
    for tag, kind, count, value in entries:
        directory += struct.pack('<HHI', tag, kind, count)
        directory += struct.pack('<HH', value, 0) if kind == 3 and count == 1 else struct.pack('<I', value)
    return b'II*\x00' + struct.pack('<I', 8) + directory + struct.pack('<I', 0) + \
        struct.pack('<%dH' % samples, *([bits] * samples)) + strip


def solid_gif_codes(pixels):
    """The codes of that many pixels of index 0 at a minimum code size of 2:
    each code one pixel longer than the one before, a clear code before the
    table fills, the end code last."""
    out = bytearray()
    state = {'bits': 0, 'count': 0, 'next': 6}

    def put(code):
        size = 3
        while size < 12 and (1 << size) <= state['next']:
            size += 1
        state['bits'] |= code << state['count']
        state['count'] += size
        while state['count'] >= 8:
            out.append(state['bits'] & 0xff)
            state['bits'] >>= 8
            state['count'] -= 8

    left = pixels
    run = 0
    cleared = True
    put(4)
    while left > 0:
        if cleared:
            put(0)
            run = 1
            cleared = False
        elif run + 1 <= left and state['next'] < 4000:
            put(state['next'])
            run += 1
            state['next'] += 1
        else:
            put(4)
            state['next'] = 6
            cleared = True
            continue
        left -= run
    put(5)
    if state['count'] > 0:
        out.append(state['bits'] & 0xff)
    return bytes(out)


def gif_sub_blocks(data):
    """The data in sub-blocks of 255 bytes and the terminator."""
    return b''.join(bytes([len(data[at:at + 255])]) + data[at:at + 255] for at in range(0, len(data), 255)) + b'\x00'


def solid_gif_picture(width, height):
    """A GIF picture of one colour at (0, 0), its codes at a minimum code size
    of 2 (solid_gif_codes)."""
    return gif_frame(width, height, b'\x02' + gif_sub_blocks(solid_gif_codes(width * height)))


def project_with_text_picture(image_type, picture, data=None):
    """A disc project whose text holds the picture under the type number, or
    the data given as they are."""
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
            '<paragraphlayout><paragraph><text>a</text><image imagetype="%d"><data>%s</data></image></paragraph>'
            '</paragraphlayout></richtext>\n' % (image_type, picture.hex().upper() if data is None else data))
    return project_with_texts([text.encode('ascii')])


def project_with_texts(texts, names=None):
    """A disc project whose label holds a text element per rich text, or per
    entry name given (all naming the first text when there is one text)."""
    names = names or ['text%d.xml' % n for n in range(len(texts))]
    elements = ''.join(
        '<text name="" coloured="true" rotation="0" visible="true"><center x="60" y="60"/>'
        '<size width="80" height="40"/><attachment-richtextbuffer name="%s"/></text>' % name for name in names)
    xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<project version="2"><content title="T"><items/></content>'
           '<formats><format id="fuzz.disc" name="Disc" media-type="paper"><sheet orientation="Portrait" '
           'wx-format="3" width="210" height="297"><item type="disc" top-distance="0" left-distance="0" width="120" '
           'height="120" inner-diameter="41" background-overlap="0"/></sheet></format></formats>'
           '<disc format="fuzz.disc"><disc><graphic-document version="1"><content-box x="0" y="0" width="120" '
           'height="120"/>' + elements + '</graphic-document></disc></disc></project>\n')
    entries = [('text%d.xml' % n, text) for n, text in enumerate(texts)]
    return zip_of(entries + [('project.xml', xml.encode('ascii'))])


def paletted_bmp(width, height, bits, colours, pixels, compression=0):
    """A BMP of 1, 4 or 8 bits a pixel whose header declares the colours
    (0xRRGGBB) and the compression (1 runs of 8 bits, 2 runs of 4)."""
    table = b''.join(struct.pack('<I', colour) for colour in colours)
    offset = 14 + 40 + len(table)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(pixels), 2835, 2835,
                       len(colours), 0)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + info + table + pixels


class _Codes:
    """Codes of a given width into bytes, first bit lowest (GIF) or highest
    (TIFF)."""

    def __init__(self, highest_first):
        self.out = bytearray()
        self.bits = 0
        self.count = 0
        self.highest_first = highest_first

    def put(self, code, width):
        if self.highest_first:
            self.bits = self.bits << width | code
            self.count += width
            while self.count >= 8:
                self.out.append(self.bits >> (self.count - 8) & 0xff)
                self.count -= 8
        else:
            self.bits |= code << self.count
            self.count += width
            while self.count >= 8:
                self.out.append(self.bits & 0xff)
                self.bits >>= 8
                self.count -= 8

    def bytes(self):
        if self.count > 0:
            self.out.append((self.bits << (8 - self.count) if self.highest_first else self.bits) & 0xff)
        return bytes(self.out)


def lzw(values, literal_bits, tiff=False, clear_when_full=True):
    """LZW codes of the values: GIF's (first bit lowest, the width growing
    when the next code needs it) or TIFF's (first bit highest, the width
    growing one code early). A full table is cleared, or, for GIF, kept
    without a clear code as GIF allows."""
    clear = 1 << literal_bits
    end = clear + 1
    first = clear + 2
    codes = _Codes(tiff)
    width = literal_bits + 1
    table = {}
    free = first
    codes.put(clear, width)
    current = None
    for value in values:
        if current is None:
            current = value
            continue
        key = (current, value)
        if key in table:
            current = table[key]
            continue
        codes.put(current, width)
        if free < (4094 if tiff else 4096):
            table[key] = free
            free += 1
            if free + (1 if tiff else 0) > 1 << width and width < 12:
                width += 1
        elif clear_when_full or tiff:
            codes.put(clear, width)
            table = {}
            free = first
            width = literal_bits + 1
        current = value
    codes.put(current, width)
    codes.put(end, width)
    return codes.bytes()


def tiff_of_strips(width, height, rows_per_strip, strips, compression=5):
    """A little-endian RGB TIFF of 8-bit samples in the strips given, each
    of rows_per_strip rows, its byte counts their lengths."""
    count = len(strips)
    after = 8 + 2 + 10 * 12 + 4
    offsets_at = after + 6
    counts_at = offsets_at + 4 * count
    data_at = counts_at + 4 * count
    offsets = []
    at = data_at
    for strip in strips:
        offsets.append(at)
        at += len(strip)
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 3, after), (259, 3, 1, compression),
               (262, 3, 1, 2), (273, 4, count, offsets_at), (277, 3, 1, 3), (278, 4, 1, rows_per_strip),
               (279, 4, count, counts_at), (284, 3, 1, 1)]
    directory = struct.pack('<H', len(entries))
    for tag, kind, number, value in entries:
        directory += struct.pack('<HHI', tag, kind, number)
        directory += struct.pack('<HH', value, 0) if kind == 3 and number == 1 else struct.pack('<I', value)
    return (b'II*\x00' + struct.pack('<I', 8) + directory + struct.pack('<I', 0) + struct.pack('<HHH', 8, 8, 8) +
            struct.pack('<%dI' % count, *offsets) + struct.pack('<%dI' % count, *[len(s) for s in strips]) +
            b''.join(strips))
