#!/usr/bin/env python3
"""Writes the PNG and GIF files of the loaders' conformance test into the
folder "conformance" beside this script: cases that the formats allow but that
decoders often get wrong, and damaged files. Run it again after a change; the
output is committed.

  make_conformance.py
"""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "conformance")


def chunk(kind, data, crc=None):
    body = kind + data
    if crc is None:
        crc = zlib.crc32(body) & 0xFFFFFFFF
    return struct.pack(">I", len(data)) + body + struct.pack(">I", crc)


def bad(kind, data):
    """The chunk with a CRC that is off by one."""
    return chunk(kind, data, (zlib.crc32(kind + data) + 1) & 0xFFFFFFFF)


def ihdr(width, height, depth, color_type, interlace=0):
    return struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, interlace)


CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def packed_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", v) for v in samples)
    if depth == 8:
        return bytes(samples)
    out, bits, used = bytearray(), 0, 0
    for v in samples:
        bits = (bits << depth) | v
        used += depth
        if used == 8:
            out.append(bits)
            bits, used = 0, 0
    if used:
        out.append(bits << (8 - used))
    return bytes(out)


def image_data(width, height, color_type, depth, samples, interlace=0):
    """zlib data of the rows (filter type 0), Adam7 passes when interlaced."""
    channels = CHANNELS[color_type]

    def pixel(x, y):
        at = (y * width + x) * channels
        return samples[at:at + channels]

    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    raw = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        ys = range(y0, height, dy)
        if not xs or not ys:
            continue
        for y in ys:
            raw += b"\x00" + packed_row([v for x in xs for v in pixel(x, y)], depth)
    return zlib.compress(raw, 9)


def samples_of(width, height, color_type, depth, seed):
    top = (1 << depth) - 1
    state = seed * 2654435761 + 7
    out = []
    for i in range(width * height * CHANNELS[color_type]):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        out.append((state >> 8) & top)
    return out


def png(chunks):
    return b"\x89PNG\r\n\x1a\n" + b"".join(chunks)


# ------------------------------------------------------------------ sPLT

def splt(name, depth, entries):
    """A suggested palette: entries of red, green, blue, alpha and frequency."""
    data = name + b"\x00" + bytes([depth])
    for r, g, b, a, f in entries:
        if depth == 8:
            data += struct.pack(">BBBBH", r, g, b, a, f)
        else:
            data += struct.pack(">HHHHH", r, g, b, a, f)
    return chunk(b"sPLT", data)


def splt_files():
    grey = samples_of(8, 8, 0, 8, 1)
    rgb16 = samples_of(8, 8, 2, 16, 2)
    entries8 = [(i * 40, 255 - i * 30, i * 7, 255, 100 - i) for i in range(6)]
    entries16 = [(i * 9000, 65535 - i * 8000, i * 700, 65535, 50 + i) for i in range(4)]
    yield "splt-grey8.png", png([
        chunk(b"IHDR", ihdr(8, 8, 8, 0)),
        splt(b"six-cube", 8, entries8),
        chunk(b"IDAT", image_data(8, 8, 0, 8, grey)),
        chunk(b"IEND", b""),
    ])
    yield "splt-rgb16.png", png([
        chunk(b"IHDR", ihdr(8, 8, 16, 2)),
        chunk(b"gAMA", struct.pack(">I", 100000)),
        splt(b"six-cube", 16, entries16),
        splt(b"second", 8, entries8[:2]),
        chunk(b"IDAT", image_data(8, 8, 2, 16, rgb16)),
        chunk(b"IEND", b""),
    ])


# ------------------------------------------------------------------ iCCP

def known_incorrect_profile():
    """A 3144-byte ICC profile with the length, rendering intent and checksums
    (Adler-32 0xf784f3fb, CRC-32 0x182ea552) by which libpng knows the old
    HP/Microsoft sRGB profile as incorrect. Header: display class, RGB data,
    XYZ connection space, D50 illuminant, no profile id, no tags; the bytes
    after it are set so that both checksums come out."""
    size, adler_target, crc_target, modulus = 3144, 0xF784F3FB, 0x182EA552, 65521
    p = bytearray(size)
    struct.pack_into(">I", p, 0, size)
    struct.pack_into(">I", p, 8, 0x02100000)
    p[12:24] = b"mntrRGB XYZ "
    struct.pack_into(">6H", p, 24, 1998, 2, 9, 6, 49, 0)
    p[36:40] = b"acsp"
    p[68:80] = bytes.fromhex("0000F6D6000100000000D32D")
    # CRC moves: +1/-1 at a byte pair beside -1/+1 at another flips bit 0 of
    # four bytes and leaves both sums of Adler-32 as they are.
    moves = []
    for k in range(64):
        a = 200 + 8 * k
        p[a:a + 2] = b"\x20\x21"
        p[a + 4:a + 6] = b"\x21\x20"
        moves.append((a, a + 5, a + 1, a + 4))
    tune = list(range(200 + 8 * 64 + 8, size))
    s1 = sum(p) % modulus
    need1 = ((adler_target & 0xFFFF) - 1 - s1) % modulus
    q, r = divmod(need1, len(tune))
    for k, at in enumerate(tune):
        p[at] += q + (1 if k < r else 0)
    s2 = sum(b * (size - i) for i, b in enumerate(p)) % modulus
    need2 = ((adler_target >> 16) - size - s2) % modulus
    # +1 at i and -1 at i + d adds d to the second sum.
    at = tune[0]
    while need2 > 0:
        d = min(need2, size - 2 - at)
        p[at] += 1
        p[at + d] -= 1
        need2 -= d
        at += 1
    assert zlib.adler32(bytes(p)) == adler_target
    base = zlib.crc32(bytes(p))
    basis = []
    for index, move in enumerate(moves):
        flipped = bytearray(p)
        for i in move:
            flipped[i] ^= 1
        vector, mask = zlib.crc32(bytes(flipped)) ^ base, 1 << index
        for bv, bm in basis:
            if vector ^ bv < vector:
                vector, mask = vector ^ bv, mask ^ bm
        if vector:
            basis.append((vector, mask))
            basis.sort(reverse=True)
    rest, chosen = base ^ crc_target, 0
    for bv, bm in basis:
        if rest ^ bv < rest:
            rest, chosen = rest ^ bv, chosen ^ bm
    assert rest == 0
    for index, (up, up2, down, down2) in enumerate(moves):
        if chosen >> index & 1:
            p[up] += 1
            p[up2] += 1
            p[down] -= 1
            p[down2] -= 1
    assert zlib.adler32(bytes(p)) == adler_target and zlib.crc32(bytes(p)) == crc_target
    return bytes(p)


def iccp_files():
    rgb = samples_of(6, 4, 2, 8, 3)
    iccp = chunk(b"iCCP", b"sRGB IEC61966-2.1\x00\x00" + zlib.compress(known_incorrect_profile(), 9))
    yield "iccp-known-incorrect.png", png([
        chunk(b"IHDR", ihdr(6, 4, 8, 2)),
        iccp,
        chunk(b"IDAT", image_data(6, 4, 2, 8, rgb)),
        chunk(b"IEND", b""),
    ])


# ------------------------------------------------------------------ empty ancillary chunks

def empty_chunk_files():
    rgba = samples_of(5, 5, 6, 8, 4)
    empties = [chunk(kind, b"") for kind in (b"tEXt", b"zTXt", b"iTXt", b"pHYs", b"gAMA", b"cHRM", b"sRGB",
                                              b"bKGD", b"sBIT", b"prVt")]
    yield "empty-ancillary.png", png(
        [chunk(b"IHDR", ihdr(5, 5, 8, 6))] + empties +
        [chunk(b"IDAT", image_data(5, 5, 6, 8, rgba)), chunk(b"tIME", b""), chunk(b"IEND", b"")])


# ------------------------------------------------------------------ palette

def palette_files():
    # Four colours for a 4-bit picture that uses all sixteen indices.
    indices = [(x + 3 * y) % 16 for y in range(6) for x in range(7)]
    plte = bytes([200, 10, 10, 10, 200, 10, 10, 10, 200, 250, 250, 0])
    yield "palette-index-beyond.png", png([
        chunk(b"IHDR", ihdr(7, 6, 4, 3)),
        chunk(b"PLTE", plte),
        chunk(b"tRNS", b"\x80\xff"),
        chunk(b"IDAT", image_data(7, 6, 3, 4, indices)),
        chunk(b"IEND", b""),
    ])


# ------------------------------------------------------------------ CRCs

def crc_files():
    grey = samples_of(9, 7, 0, 8, 5)
    rgb = samples_of(9, 7, 2, 8, 6)
    data = image_data(9, 7, 0, 8, grey)
    yield "crc-idat.png", png([chunk(b"IHDR", ihdr(9, 7, 8, 0)), bad(b"IDAT", data), chunk(b"IEND", b"")])
    yield "crc-ihdr.png", png([bad(b"IHDR", ihdr(9, 7, 8, 0)), chunk(b"IDAT", data), chunk(b"IEND", b"")])
    yield "crc-plte.png", png([
        chunk(b"IHDR", ihdr(9, 7, 2, 3)),
        bad(b"PLTE", bytes(range(12))),
        chunk(b"IDAT", image_data(9, 7, 3, 2, [v & 3 for v in grey])),
        chunk(b"IEND", b""),
    ])
    yield "crc-iend.png", png([chunk(b"IHDR", ihdr(9, 7, 8, 0)), chunk(b"IDAT", data), bad(b"IEND", b"")])
    yield "crc-ancillary.png", png([
        chunk(b"IHDR", ihdr(9, 7, 8, 2)),
        bad(b"tEXt", b"Comment\x00dropped"),
        bad(b"gAMA", struct.pack(">I", 45455)),
        chunk(b"IDAT", image_data(9, 7, 2, 8, rgb)),
        chunk(b"IEND", b""),
    ])
    interlaced = image_data(9, 7, 2, 8, rgb, 1)
    half = len(interlaced) // 2
    yield "crc-interlaced.png", png([
        chunk(b"IHDR", ihdr(9, 7, 8, 2, 1)),
        chunk(b"IDAT", interlaced[:half]),
        bad(b"IDAT", interlaced[half:]),
        chunk(b"IEND", b""),
    ])


# ------------------------------------------------------------------ gamma

def gamma_files():
    rgb16 = samples_of(6, 5, 2, 16, 7)
    grey = samples_of(4, 1, 0, 8, 8)
    yield "gamma-rgb16.png", png([
        chunk(b"IHDR", ihdr(6, 5, 16, 2)),
        chunk(b"gAMA", struct.pack(">I", 70000)),
        chunk(b"IDAT", image_data(6, 5, 2, 16, rgb16)),
        chunk(b"IEND", b""),
    ])
    yield "gamma-grey4x1.png", png([
        chunk(b"IHDR", ihdr(4, 1, 8, 0)),
        chunk(b"gAMA", struct.pack(">I", 100000)),
        chunk(b"IDAT", image_data(4, 1, 0, 8, grey)),
        chunk(b"IEND", b""),
    ])


# ------------------------------------------------------------------ GIF

def lzw_codes(indices, minimum):
    """The LZW codes of the indices with their widths, as GIF readers count
    them: codes start minimum + 1 bits wide after a clear code, and every
    code read makes the next one a bit wider once the count of codes since
    the clear code, added to the first free entry, passes the width's range."""
    clear, end = 1 << minimum, (1 << minimum) + 1
    first_free = end + 1
    out = []
    width, read = minimum + 1, 0

    def emit(code):
        nonlocal width, read
        out.append((code, width))
        if code == clear:
            width, read = minimum + 1, 0
            return
        read += 1
        if first_free + read > (1 << width) and width < 12:
            width += 1

    emit(clear)
    table = {(i,): i for i in range(clear)}
    next_code = first_free
    current = (indices[0],)
    for value in indices[1:]:
        candidate = current + (value,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
        current = (value,)
    emit(table[current])
    emit(end)
    return out


def pack_codes(codes):
    out, bits, used = bytearray(), 0, 0
    for code, width in codes:
        bits |= code << used
        used += width
        while used >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            used -= 8
    if used:
        out.append(bits & 0xFF)
    return bytes(out)


def gif(width, height, palette_bits, palette, minimum, indices):
    data = pack_codes(lzw_codes(indices, minimum))
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 | (palette_bits - 1), 0, 0) + palette +
            b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + bytes([minimum]) + blocks + b"\x00;")


def gif_files():
    two = bytes([255, 255, 255, 0, 0, 0])
    yield "lzw-min1-1x1.gif", gif(1, 1, 1, two, 1, [1])
    indices = [((x * 7 + y * 3) // 5 + x * y) % 2 for y in range(9) for x in range(13)]
    yield "lzw-min1-13x9.gif", gif(13, 9, 1, two, 1, indices)
    four = bytes([10, 20, 30, 200, 0, 0, 0, 200, 0, 0, 0, 200])
    yield "lzw-min2-13x9.gif", gif(13, 9, 2, four, 2, [(x + y) % 4 for y in range(9) for x in range(13)])


def main():
    os.makedirs(HERE, exist_ok=True)
    for make in (splt_files, iccp_files, empty_chunk_files, palette_files, crc_files, gamma_files, gif_files):
        for name, data in make():
            with open(os.path.join(HERE, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
