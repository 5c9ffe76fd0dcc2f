#!/usr/bin/env python3
"""Writes PNG and MNG files chunk by chunk, with no gAMA, cHRM or sRGB chunk,
from raw 8-bit RGBA pixels (rows top to bottom).

  pngwriter.py png OUT WIDTH HEIGHT RAW [IDAT_BYTES]
  pngwriter.py mng OUT WIDTH HEIGHT TICKS_PER_SECOND DELAY RAW...
  pngwriter.py samples OUT WIDTH HEIGHT COLOR_TYPE DEPTH INTERLACE SAMPLES [PLTE [TRNS]]
  pngwriter.py batch JOBS

The MNG has one frame per raw file, each DELAY ticks long, and no loop.
"samples" writes any colour type and bit depth, interlaced (Adam7) when
INTERLACE is 1, from one sample per byte (two bytes, big-endian, at depth 16);
the rows use the five filter types in turn. PLTE and TRNS name files holding
those chunks' contents ("-" for none). "batch" runs the commands of the JOBS
file, one a line, with their arguments separated by tabs.
"""
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_chunks(width, height, raw, idat_bytes):
    stride = width * 4
    if len(raw) != stride * height:
        raise SystemExit("raw size %d does not match %dx%d" % (len(raw), width, height))
    rows = b"".join(b"\x00" + raw[y * stride:(y + 1) * stride] for y in range(height))
    packed = zlib.compress(rows, 6)
    out = [chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))]
    step = idat_bytes if idat_bytes > 0 else max(1, len(packed))
    for start in range(0, len(packed), step):
        out.append(chunk(b"IDAT", packed[start:start + step]))
    out.append(chunk(b"IEND", b""))
    return b"".join(out)


CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(rows, bpp):
    """The rows with filter types 0 to 4 in turn, each with its type byte."""
    out = []
    prior = bytes(len(rows[0])) if rows else b""
    for y, row in enumerate(rows):
        kind = y % 5
        line = bytearray()
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            line.append((x - predictor) & 0xFF)
        out.append(bytes([kind]) + bytes(line))
        prior = row
    return b"".join(out)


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


def samples_png(width, height, color_type, depth, interlace, raw, plte, trns):
    channels = CHANNELS[color_type]
    size = 2 if depth == 16 else 1
    if len(raw) != width * height * channels * size:
        raise SystemExit("sample count does not match")
    values = [struct.unpack(">H", raw[i:i + 2])[0] for i in range(0, len(raw), 2)] if size == 2 else list(raw)

    def pixel(x, y):
        at = (y * width + x) * channels
        return values[at:at + channels]

    bpp = max(1, channels * depth // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    stream = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        ys = range(y0, height, dy)
        if not xs or not ys:
            continue
        rows = [packed_row([v for x in xs for v in pixel(x, y)], depth) for y in ys]
        stream += filtered(rows, bpp)
    out = [chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, interlace))]
    if plte:
        out.append(chunk(b"PLTE", plte))
    if trns:
        out.append(chunk(b"tRNS", trns))
    out.append(chunk(b"IDAT", zlib.compress(stream, 6)))
    out.append(chunk(b"IEND", b""))
    return b"".join(out)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main(argv):
    if argv[1] == "batch":
        with open(argv[2]) as jobs:
            for line in jobs:
                if line.strip():
                    main([argv[0]] + line.rstrip("\n").split("\t"))
        return
    kind, out, width, height = argv[1], argv[2], int(argv[3]), int(argv[4])
    if kind == "png":
        idat = int(argv[6]) if len(argv) > 6 else 0
        data = b"\x89PNG\r\n\x1a\n" + png_chunks(width, height, read(argv[5]), idat)
    elif kind == "mng":
        ticks, delay = int(argv[5]), int(argv[6])
        parts = [b"\x8aMNG\r\n\x1a\n",
                 chunk(b"MHDR", struct.pack(">IIIIIII", width, height, ticks, 0, 0, 0, 0))]
        # Framing mode 1, no name, the default delay changed for all frames.
        parts.append(chunk(b"FRAM", struct.pack(">BBBBBBI", 1, 0, 2, 0, 0, 0, delay)))
        for path in argv[7:]:
            parts.append(png_chunks(width, height, read(path), 0))
        parts.append(chunk(b"MEND", b""))
        data = b"".join(parts)
    elif kind == "samples":
        color_type, depth, interlace = int(argv[5]), int(argv[6]), int(argv[7])
        plte = read(argv[9]) if len(argv) > 9 and argv[9] != "-" else b""
        trns = read(argv[10]) if len(argv) > 10 and argv[10] != "-" else b""
        data = b"\x89PNG\r\n\x1a\n" + samples_png(width, height, color_type, depth, interlace, read(argv[8]), plte,
                                                     trns)
    else:
        raise SystemExit("unknown kind " + kind)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv)
