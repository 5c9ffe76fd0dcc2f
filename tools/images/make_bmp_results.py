#!/usr/bin/env python3
"""Writes what the program must make of each committed BMP form.

    tools/images/make_bmp_results.py [FORMS FOLDER] [OUTPUT]

The forms are those tests/fuzz/make_regressions.py writes into
tests/fuzz/regressions/picture/ (bmp-form-*, bmp-departure-*, bmp-refused-*;
the *.twin.bmp beside a departure are ImageMagick's side of the comparison and
are left out). For each, one line: the name and "refused", or the name, the
picture's width x height and the 64-bit FNV-1a digest of its pixels as 8-bit red, green,
blue and alpha from the top left (alpha 255 where the picture has none).
The output, tests/wxutil/picture/bmp_results.txt, is committed; the picture
tests decode every form and compare, and fail when it is not what this
writes. Run this again after a change of the forms or of the rules here.

The rules are the program's BMP reader's (app/wxutil/picture/BmpPicture.h),
written again on their own: the headers, depths, compressions and tables
taken, colours past the table black, bit fields spread over 8 bits by
repeating their bits (more than 8 keep their top 8), alpha that is 0 in
every pixel none, runs unpacked one after the other across rows with what
they leave out in the first colour. They are those ImageMagick decoded the
forms by when the forms were made; an installed ImageMagick stays an extra
comparison in the tests, never the expectation.
"""
import os
import struct
import sys

HEADERS = (12, 16, 40, 52, 56, 64, 108, 124)
MAX_SIDE = 32767


def le16(b, at):
    return struct.unpack_from('<H', b, at)[0]


def le32(b, at):
    return struct.unpack_from('<I', b, at)[0]


def row_bytes(width, bits):
    return (width * bits + 31) // 32 * 4


def is_bit_run(mask, bits):
    if bits < 32 and mask >> bits:
        return False
    lowest = mask & -mask
    return ((mask + lowest) & mask) & 0xffffffff == 0


class Refused(Exception):
    pass


def layout_of(b):
    """The BMP's layout as a dict; Refused where the reader refuses it."""
    size = len(b)
    if size < 18:
        raise Refused()
    header = le32(b, 14)
    if header not in HEADERS or size - 14 < header:
        raise Refused()
    info = 14
    compression = colours = 0
    if header == 12:
        width, height, planes, bits = le16(b, 18), le16(b, 20), le16(b, 22), le16(b, 24)
    else:
        width, height = struct.unpack_from('<ii', b, 18)
        planes, bits = le16(b, 26), le16(b, 28)
        if header >= 40:
            compression = le32(b, 30)
            colours = le32(b, 46)
    if width <= 0 or height == 0:
        raise Refused()
    top_down = height < 0
    height = abs(height)
    if le32(b, 2) > size or planes != 1 or bits not in (1, 4, 8, 16, 24, 32):
        raise Refused()
    os2 = header in (16, 64)
    if compression > 3 or (os2 and compression == 3):
        raise Refused()
    if (compression == 1 and bits != 8) or (compression == 2 and bits != 4) or \
            (compression == 3 and bits not in (16, 32)):
        raise Refused()
    if compression in (1, 2) and top_down:
        raise Refused()
    if width > MAX_SIDE or height > MAX_SIDE:
        raise Refused()
    masks = [0, 0, 0, 0]
    headers_end = 14 + header
    if bits in (16, 32):
        if compression == 3:
            at = info + header
            if header == 40:
                headers_end += 12
                if size < headers_end:
                    raise Refused()
            else:
                at = info + 40
            masks[:3] = [le32(b, at + 4 * n) for n in range(3)]
            if header >= 56:
                masks[3] = le32(b, info + 52)
            if not all(is_bit_run(mask, bits) for mask in masks):
                raise Refused()
        elif bits == 16:
            masks[:3] = [0x7C00, 0x03E0, 0x001F]
        else:
            masks[:3] = [0xFF0000, 0xFF00, 0xFF]
            if header == 40:
                masks[3] = 0xFF000000
    table = entry = taken = 0
    if bits <= 8:
        table = 14 + header
        entry = 3 if header == 12 else 4
        taken = 1 << bits if colours == 0 else min(colours, 1 << bits)
        if (size - table) // entry < taken:
            raise Refused()
    pixels = le32(b, 10)
    if pixels < headers_end or pixels > size:
        raise Refused()
    if compression in (1, 2):
        if row_bytes(width, 8) * height // 256 > size:
            raise Refused()
    elif row_bytes(width, bits) * height > size - pixels:
        raise Refused()
    return dict(width=width, height=height, top_down=top_down, bits=bits, compression=compression,
                table=table, entry=entry, colours=taken, pixels=pixels, masks=masks)


def channel(mask):
    """value(pixel): the mask's bits of the pixel spread over 8 bits."""
    if mask == 0:
        return lambda pixel: 0
    shift = (mask & -mask).bit_length() - 1
    bits = bin(mask).count('1')

    def value(pixel):
        v = (pixel & mask) >> shift
        if bits >= 8:
            return (v >> (bits - 8)) & 0xff
        out, at = 0, 8 - bits
        while True:
            out |= v << at if at >= 0 else v >> -at
            if at <= 0:
                return out & 0xff
            at -= bits
    return value


def unpack_runs(runs, width, height, halves):
    """Indices from the bottom row up, a row after the other, as the runs
    leave them (0 where they leave none)."""
    total = width * height
    out = bytearray(total)
    x = y = at = 0
    size = len(runs)
    while size - at >= 2:
        position = y * width + x
        if position >= total:
            break
        count, second = runs[at], runs[at + 1]
        at += 2
        if count:
            n = min(count, total - position)
            first, other = (second >> 4, second & 15) if halves else (second, second)
            for i in range(n):
                out[position + i] = first if i % 2 == 0 else other
            x += n
        elif second == 0:
            x, y = 0, y + 1
        elif second == 1:
            break
        elif second == 2:
            if size - at < 2:
                break
            x += runs[at]
            y += runs[at + 1]
            at += 2
        else:
            n = min(second, total - position)
            there = min((n + 1) // 2 if halves else n, size - at)
            whole = min(n, 2 * there) if halves else there
            for i in range(whole):
                out[position + i] = (runs[at + i // 2] >> 4 if i % 2 == 0 else runs[at + i // 2] & 15) \
                    if halves else runs[at + i]
            at += there
            if whole < n:
                break
            x += n
            if ((n & 3) in (1, 2)) if halves else (n & 1):
                if at == size:
                    break
                at += 1
    return out


def decode(b):
    """(width, height, RGBA bytes from the top left); Refused where refused."""
    lay = layout_of(b)
    width, height, bits = lay['width'], lay['height'], lay['bits']
    source_row = row_bytes(width, bits)
    rows = []
    if bits <= 8:
        palette = []
        for n in range(256):
            if n < lay['colours']:
                at = lay['table'] + n * lay['entry']
                palette.append(bytes((b[at + 2], b[at + 1], b[at], 255)))
            else:
                palette.append(b'\0\0\0\xff')
        if lay['compression'] in (1, 2):
            indices = unpack_runs(b[lay['pixels']:], width, height, lay['compression'] == 2)
            for y in range(height):
                line = height - 1 - y
                rows.append(b''.join(palette[i] for i in indices[line * width:(line + 1) * width]))
        else:
            per_byte = 8 // bits
            mask = (1 << bits) - 1
            for y in range(height):
                source = y if lay['top_down'] else height - 1 - y
                start = lay['pixels'] + source * source_row
                row = b[start:start + source_row]
                out = []
                for x in range(width):
                    shift = (per_byte - 1 - x % per_byte) * bits
                    out.append(palette[(row[x // per_byte] >> shift) & mask])
                rows.append(b''.join(out))
        return width, height, b''.join(rows)
    red, green, blue, alpha = (channel(mask) for mask in lay['masks'])

    def pixel_at(row, x):
        return le16(row, 2 * x) if bits == 16 else le32(row, 4 * x) if bits == 32 else 0

    lines = []
    for y in range(height):
        source = y if lay['top_down'] else height - 1 - y
        start = lay['pixels'] + source * source_row
        lines.append(b[start:start + source_row])
    has_alpha = bits != 24 and lay['masks'][3] != 0 and \
        any(alpha(pixel_at(row, x)) for row in lines for x in range(width))
    for row in lines:
        out = bytearray()
        for x in range(width):
            if bits == 24:
                out += bytes((row[3 * x + 2], row[3 * x + 1], row[3 * x], 255))
            else:
                p = pixel_at(row, x)
                out += bytes((red(p), green(p), blue(p), alpha(p) if has_alpha else 255))
        rows.append(bytes(out))
    return width, height, b''.join(rows)


def fnv1a64(data):
    h = 0xcbf29ce484222325
    for byte in data:
        h = ((h ^ byte) * 0x100000001b3) & 0xffffffffffffffff
    return h


def result(data):
    try:
        width, height, rgba = decode(data)
    except Refused:
        return 'refused'
    return '%dx%d %016x' % (width, height, fnv1a64(rgba))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    forms = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'tests', 'fuzz', 'regressions', 'picture')
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, 'tests', 'wxutil', 'picture',
                                                                 'bmp_results.txt')
    names = sorted(name for name in os.listdir(forms)
                   if name.startswith(('bmp-form-', 'bmp-departure-', 'bmp-refused-')) and
                   name.endswith('.bmp') and not name.endswith('.twin.bmp'))
    lines = ['# What the program makes of each BMP form: written by tools/images/make_bmp_results.py.']
    for name in names:
        with open(os.path.join(forms, name), 'rb') as f:
            lines.append('%s %s' % (name, result(f.read())))
    with open(output, 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
