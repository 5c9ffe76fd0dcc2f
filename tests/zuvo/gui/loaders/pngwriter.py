#!/usr/bin/env python3
"""Writes PNG and MNG files chunk by chunk, with no gAMA, cHRM or sRGB chunk,
from raw 8-bit RGBA pixels (rows top to bottom).

  pngwriter.py png OUT WIDTH HEIGHT RAW [IDAT_BYTES]
  pngwriter.py mng OUT WIDTH HEIGHT TICKS_PER_SECOND DELAY RAW...

The MNG has one frame per raw file, each DELAY ticks long, and no loop.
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


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main(argv):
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
    else:
        raise SystemExit("unknown kind " + kind)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv)
