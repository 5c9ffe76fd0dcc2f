#!/usr/bin/env python3
"""Draws the program's default skin: every picture of data/skins/default.

    tools/skin/make_default_skin.py [output folder]

The pictures are simple shapes, anti-aliased by sampling each pixel 4 x 4
times, written as 8-bit RGBA PNG files and one ICO file. Only the Python
standard library is used. The output is committed; run this again after a
change here.
"""

import math
import os
import struct
import sys
import zlib

SAMPLES = 4


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        r, g, b, a = background
        self.px = [[r / 255.0, g / 255.0, b / 255.0, a / 255.0] for _ in range(width * height)]

    def fill(self, inside, paint, box=None):
        """Paints where inside(x, y) holds; paint(x, y) gives RGBA (0..255)."""
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        step = 1.0 / SAMPLES
        offsets = [(i + 0.5) * step for i in range(SAMPLES)]
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for oy in offsets:
                    for ox in offsets:
                        if inside(x + ox, y + oy):
                            hits += 1
                if hits == 0:
                    continue
                r, g, b, a = paint(x + 0.5, y + 0.5)
                cover = hits / float(SAMPLES * SAMPLES) * a / 255.0
                p = self.px[y * self.width + x]
                out_a = cover + p[3] * (1 - cover)
                if out_a <= 0:
                    continue
                for c, v in enumerate((r, g, b)):
                    p[c] = (v / 255.0 * cover + p[c] * p[3] * (1 - cover)) / out_a
                p[3] = out_a

    def rgba_rows(self):
        rows = []
        for y in range(self.height):
            row = bytearray()
            for x in range(self.width):
                p = self.px[y * self.width + x]
                row += bytes(max(0, min(255, int(round(v * 255)))) for v in p)
            rows.append(bytes(row))
        return rows


# ---------------------------------------------------------------- shapes

def rect(x, y, w, h):
    return (lambda px, py: x <= px < x + w and y <= py < y + h), (x, y, x + w, y + h)


def rounded(x, y, w, h, r):
    def inside(px, py):
        if not (x <= px < x + w and y <= py < y + h):
            return False
        cx = min(max(px, x + r), x + w - r)
        cy = min(max(py, y + r), y + h - r)
        return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
    return inside, (x, y, x + w, y + h)


def circle(cx, cy, r):
    return (lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r * r), (cx - r, cy - r, cx + r, cy + r)


def ring(cx, cy, outer, inner, start=None, end=None):
    """A ring, or the part of it from start to end (degrees, clockwise from 3 o'clock)."""
    def inside(px, py):
        d = (px - cx) ** 2 + (py - cy) ** 2
        if not (inner * inner <= d <= outer * outer):
            return False
        if start is None:
            return True
        angle = math.degrees(math.atan2(py - cy, px - cx)) % 360
        return (angle - start) % 360 <= (end - start) % 360
    return inside, (cx - outer, cy - outer, cx + outer, cy + outer)


def polygon(points):
    def inside(px, py):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return inside, (min(xs), min(ys), max(xs), max(ys))


def line(x0, y0, x1, y1, width):
    half = width / 2.0
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1.0

    def inside(px, py):
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
        qx, qy = x0 + t * dx, y0 + t * dy
        return (px - qx) ** 2 + (py - qy) ** 2 <= half * half
    return inside, (min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half)


def minus(a, b):
    return (lambda px, py: a[0](px, py) and not b[0](px, py)), a[1]


def solid(colour):
    c = tuple(colour) + ((255,) if len(colour) == 3 else ())
    return lambda x, y: c


def vertical(top, bottom, y0, y1):
    top = tuple(top) + ((255,) if len(top) == 3 else ())
    bottom = tuple(bottom) + ((255,) if len(bottom) == 3 else ())

    def paint(x, y):
        t = max(0.0, min(1.0, (y - y0) / float(y1 - y0 or 1)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return paint


def draw(canvas, shape, paint):
    canvas.fill(shape[0], paint, shape[1])


# ---------------------------------------------------------------- text

# A 5 x 7 dot font with the letters the pictures use.
GLYPHS = {
    'A': ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    'B': ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    'C': ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    'D': ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'G': ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    'I': ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'N': ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    'O': ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'Z': ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    '2': ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    ' ': ["00000"] * 7,
    '-': ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
}


def text(canvas, x, y, message, dot, paint):
    """Round dots of size dot; returns the width drawn."""
    cursor = x
    for ch in message:
        glyph = GLYPHS[ch]
        for row, bits in enumerate(glyph):
            for col, bit in enumerate(bits):
                if bit == '1':
                    draw(canvas, rounded(cursor + col * dot, y + row * dot, dot * 0.92, dot * 0.92, dot * 0.3),
                         paint)
        cursor += 6 * dot
    return cursor - x


# ---------------------------------------------------------------- files

def write_png(path, canvas):
    raw = b"".join(b"\x00" + row for row in canvas.rgba_rows())
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def write_ico(path, canvases):
    """32-bit images with their AND masks, as the ICO format stores bitmaps."""
    entries = []
    for c in canvases:
        rows = c.rgba_rows()
        xor = bytearray()
        for row in reversed(rows):
            for i in range(0, len(row), 4):
                r, g, b, a = row[i:i + 4]
                xor += bytes((b, g, r, a))
        mask_stride = ((c.width + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(rows):
            bits = bytearray(mask_stride)
            for x in range(c.width):
                if row[4 * x + 3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, c.width, c.height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        entries.append((c.width, c.height, header + bytes(xor) + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for w, h, data in entries:
        out += struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, _, data in entries:
        out += data
    with open(path, "wb") as f:
        f.write(out)


# ---------------------------------------------------------------- pictures

DARK = (52, 58, 70)
BLUE = (40, 110, 200)
LIGHT_BLUE = (150, 200, 245)
PAPER = (252, 252, 250)
EDGE = (90, 96, 110)
RED = (205, 45, 40)
GREEN = (50, 150, 70)
GOLD = (235, 180, 40)


def disc(c, cx, cy, r):
    """A silver disc with its hole, light rings and a dark edge."""
    s = r / 16.0
    draw(c, ring(cx, cy, r, r * 0.18), solid(EDGE))
    draw(c, ring(cx, cy, r - 1.0 * s, r * 0.18 + 0.8 * s), vertical((236, 240, 246), (186, 196, 214), cy - r, cy + r))
    draw(c, ring(cx, cy, r * 0.85, r * 0.72, 200, 260), solid((255, 255, 255, 200)))
    draw(c, ring(cx, cy, r * 0.85, r * 0.72, 20, 80), solid((255, 255, 255, 150)))
    draw(c, ring(cx, cy, r * 0.36, r * 0.18 + 0.8 * s), solid((210, 214, 222)))


def case(c, x, y, w, h, body, spine=True):
    """A case seen from the front: a rounded body, a paper inlay, a spine."""
    s = max(w, h) / 16.0
    draw(c, rounded(x, y, w, h, 1.6 * s), solid(EDGE))
    draw(c, rounded(x + 0.8 * s, y + 0.8 * s, w - 1.6 * s, h - 1.6 * s, 1.2 * s),
         vertical(body, tuple(int(v * 0.8) for v in body), y, y + h))
    inset = 2.4 * s if spine else 1.8 * s
    draw(c, rect(x + inset, y + 1.8 * s, w - inset - 1.8 * s, h - 3.6 * s),
         vertical(PAPER, (222, 230, 240), y, y + h))
    if spine:
        draw(c, rect(x + 0.8 * s, y + 0.8 * s, 0.9 * s, h - 1.6 * s), solid((255, 255, 255, 90)))


def item_picture(kind, size):
    c = Canvas(size, size)
    s = size / 16.0
    if kind == "dvd":
        case(c, 3 * s, 0.5 * s, 10 * s, 15 * s, (30, 34, 44))
    elif kind == "bluray":
        case(c, 3 * s, 0.5 * s, 10 * s, 15 * s, (35, 95, 190))
        draw(c, rect(3.8 * s, 0.9 * s, 8.4 * s, 1.4 * s), solid((60, 140, 230)))
    elif kind == "slim":
        case(c, 1 * s, 2 * s, 14 * s, 12 * s, (140, 160, 190), spine=False)
        draw(c, rect(1 * s, 13 * s, 14 * s, 1 * s), solid(EDGE))
    elif kind == "jewel":
        case(c, 1 * s, 1.5 * s, 14 * s, 13 * s, (175, 205, 235))
        draw(c, rect(1.6 * s, 1.5 * s, 1.2 * s, 13 * s), solid((120, 150, 185)))
    elif kind == "booklet":
        draw(c, polygon([(1 * s, 3 * s), (8 * s, 4.2 * s), (8 * s, 14.5 * s), (1 * s, 13.3 * s)]), solid(EDGE))
        draw(c, polygon([(15 * s, 3 * s), (8 * s, 4.2 * s), (8 * s, 14.5 * s), (15 * s, 13.3 * s)]), solid(EDGE))
        draw(c, polygon([(1.8 * s, 3.9 * s), (7.6 * s, 4.9 * s), (7.6 * s, 13.5 * s), (1.8 * s, 12.5 * s)]),
             solid(PAPER))
        draw(c, polygon([(14.2 * s, 3.9 * s), (8.4 * s, 4.9 * s), (8.4 * s, 13.5 * s), (14.2 * s, 12.5 * s)]),
             solid((236, 240, 248)))
        for i in range(3):
            yy = (6.5 + 2 * i) * s
            draw(c, line(3 * s, yy, 6.6 * s, yy + 0.6 * s, 0.7 * s), solid(LIGHT_BLUE))
            draw(c, line(9.4 * s, yy + 0.6 * s, 13 * s, yy, 0.7 * s), solid(LIGHT_BLUE))
    elif kind == "disc":
        disc(c, 8 * s, 8 * s, 7.5 * s)
    return c


def folder(c, s, colour=GOLD):
    draw(c, rounded(1 * s, 3 * s, 6 * s, 3 * s, 0.8 * s), solid(tuple(int(v * 0.8) for v in colour)))
    draw(c, rounded(1 * s, 4.5 * s, 14 * s, 9.5 * s, 1 * s), solid(tuple(int(v * 0.75) for v in colour)))
    draw(c, polygon([(2.5 * s, 6.5 * s), (15.5 * s, 6.5 * s), (14 * s, 14 * s), (1 * s, 14 * s)]),
         vertical((255, 214, 100), colour, 6 * s, 14 * s))


def page(c, s, x=3, y=1, w=10, h=14):
    corner = 3.5
    outline = [(x * s, y * s), ((x + w - corner) * s, y * s), ((x + w) * s, (y + corner) * s),
               ((x + w) * s, (y + h) * s), (x * s, (y + h) * s)]
    draw(c, polygon(outline), solid(EDGE))
    inner = [((x + 0.8) * s, (y + 0.8) * s), ((x + w - corner - 0.3) * s, (y + 0.8) * s),
             ((x + w - 0.8) * s, (y + corner + 0.3) * s), ((x + w - 0.8) * s, (y + h - 0.8) * s),
             ((x + 0.8) * s, (y + h - 0.8) * s)]
    draw(c, polygon(inner), solid(PAPER))
    draw(c, polygon([((x + w - corner) * s, y * s), ((x + w - corner) * s, (y + corner) * s),
                     ((x + w) * s, (y + corner) * s)]), solid((200, 206, 216)))


def arrow_down(c, s, cx, top, bottom, colour, width=3.0):
    draw(c, rect((cx - width / 2) * s, top * s, width * s, (bottom - top - 3) * s), solid(colour))
    draw(c, polygon([((cx - 3.5) * s, (bottom - 3.5) * s), ((cx + 3.5) * s, (bottom - 3.5) * s),
                     (cx * s, bottom * s)]), solid(colour))


def tray(c, s):
    draw(c, polygon([(1 * s, 10 * s), (4 * s, 10 * s), (5 * s, 12 * s), (11 * s, 12 * s), (12 * s, 10 * s),
                     (15 * s, 10 * s), (15 * s, 15 * s), (1 * s, 15 * s)]), vertical((120, 130, 150), DARK, 10 * s,
                                                                                       15 * s))


def pencil(c, s):
    draw(c, line(9 * s, 13 * s, 14.5 * s, 7.5 * s, 2.2 * s), solid(GOLD))
    draw(c, polygon([(7.6 * s, 14.4 * s), (8.2 * s, 11.8 * s), (10.2 * s, 13.8 * s)]), solid(DARK))


def padlock(c, s, closed):
    if closed:
        draw(c, ring(8 * s, 7 * s, 4 * s, 2.6 * s, 180, 360), solid(EDGE))
        draw(c, rect(4 * s, 7 * s, 1.4 * s, 1 * s), solid(EDGE))
        draw(c, rect(10.6 * s, 7 * s, 1.4 * s, 1 * s), solid(EDGE))
    else:
        draw(c, ring(11 * s, 5 * s, 4 * s, 2.6 * s, 180, 360), solid(EDGE))
        draw(c, rect(13.6 * s, 5 * s, 1.4 * s, 3 * s), solid(EDGE))
    draw(c, rounded(3 * s, 7.5 * s, 10 * s, 7.5 * s, 1.2 * s), vertical((250, 200, 70), (200, 140, 20), 7 * s, 15 * s))
    draw(c, circle(8 * s, 10.5 * s, 1.2 * s), solid(DARK))
    draw(c, rect(7.5 * s, 10.5 * s, 1 * s, 2.5 * s), solid(DARK))


def rotate(c, s, left):
    start, end = (200, 110) if left else (70, 340)
    draw(c, ring(8 * s, 8.5 * s, 6 * s, 4 * s, start, end), solid(BLUE))
    if left:
        draw(c, polygon([(0.5 * s, 7 * s), (6 * s, 7 * s), (3.2 * s, 11.5 * s)]), solid(BLUE))
    else:
        draw(c, polygon([(15.5 * s, 7 * s), (10 * s, 7 * s), (12.8 * s, 11.5 * s)]), solid(BLUE))
    draw(c, rounded(6 * s, 6.5 * s, 4 * s, 4 * s, 0.6 * s), solid((150, 160, 180)))


def icon16(name):
    c = Canvas(16, 16)
    s = 1.0
    if name == "open":
        folder(c, s)
    elif name == "new":
        page(c, s)
        draw(c, circle(12 * s, 12 * s, 3.6 * s), solid(GREEN))
        draw(c, rect(10 * s, 11.4 * s, 4 * s, 1.2 * s), solid(PAPER))
        draw(c, rect(11.4 * s, 10 * s, 1.2 * s, 4 * s), solid(PAPER))
    elif name == "save":
        tray(c, s)
        arrow_down(c, s, 8, 1, 12, BLUE)
    elif name == "saveas":
        tray(c, s)
        arrow_down(c, s, 6, 1, 12, BLUE)
        pencil(c, s)
    elif name == "exit":
        draw(c, rounded(1.5 * s, 1 * s, 8 * s, 14 * s, 1 * s), solid(EDGE))
        draw(c, rect(2.5 * s, 2 * s, 6 * s, 12 * s), vertical((190, 140, 90), (150, 100, 60), 2, 14))
        draw(c, line(6 * s, 8 * s, 13 * s, 8 * s, 2.2 * s), solid(RED))
        draw(c, polygon([(11 * s, 4.5 * s), (15.5 * s, 8 * s), (11 * s, 11.5 * s)]), solid(RED))
    elif name == "about":
        draw(c, circle(8 * s, 8 * s, 7.2 * s), vertical((90, 150, 230), (30, 90, 180), 1, 15))
        draw(c, circle(8 * s, 4.5 * s, 1.3 * s), solid(PAPER))
        draw(c, rounded(6.9 * s, 6.8 * s, 2.2 * s, 6 * s, 0.6 * s), solid(PAPER))
    elif name == "delete":
        draw(c, line(3.5 * s, 3.5 * s, 12.5 * s, 12.5 * s, 3 * s), solid(RED))
        draw(c, line(12.5 * s, 3.5 * s, 3.5 * s, 12.5 * s, 3 * s), solid(RED))
    elif name == "import":
        tray(c, s)
        draw(c, line(2 * s, 2 * s, 7 * s, 7 * s, 2.6 * s), solid(GREEN))
        draw(c, polygon([(9.5 * s, 4 * s), (9.5 * s, 10 * s), (3.5 * s, 10 * s)]), solid(GREEN))
    elif name in ("rotate_left", "rotate_right"):
        rotate(c, s, name == "rotate_left")
    elif name == "mirror_x":
        # "Flip vertical": top and bottom swap across a level axis.
        draw(c, polygon([(8 * s, 1 * s), (3 * s, 7 * s), (13 * s, 7 * s)]), solid(BLUE))
        draw(c, polygon([(8 * s, 15 * s), (3 * s, 9 * s), (13 * s, 9 * s)]), solid(LIGHT_BLUE))
        draw(c, rect(1 * s, 7.6 * s, 14 * s, 0.8 * s), solid(DARK))
    elif name == "mirror_y":
        # "Flip horizontal": left and right swap across an upright axis.
        draw(c, polygon([(1 * s, 8 * s), (7 * s, 3 * s), (7 * s, 13 * s)]), solid(BLUE))
        draw(c, polygon([(15 * s, 8 * s), (9 * s, 3 * s), (9 * s, 13 * s)]), solid(LIGHT_BLUE))
        draw(c, rect(7.6 * s, 1 * s, 0.8 * s, 14 * s), solid(DARK))
    elif name == "background":
        draw(c, rect(1 * s, 2 * s, 14 * s, 12 * s), solid(EDGE))
        draw(c, rect(2 * s, 3 * s, 12 * s, 10 * s), vertical((150, 200, 250), (220, 238, 255), 3, 13))
        draw(c, circle(11 * s, 6 * s, 1.6 * s), solid(GOLD))
        draw(c, polygon([(2 * s, 13 * s), (6 * s, 7 * s), (9 * s, 11 * s), (11 * s, 9 * s), (14 * s, 13 * s)]),
             solid(GREEN))
    elif name == "up":
        draw(c, polygon([(8 * s, 2 * s), (14 * s, 9 * s), (2 * s, 9 * s)]), solid(BLUE))
        draw(c, rect(5.5 * s, 9 * s, 5 * s, 5 * s), solid(BLUE))
    elif name == "down":
        draw(c, polygon([(8 * s, 14 * s), (14 * s, 7 * s), (2 * s, 7 * s)]), solid(BLUE))
        draw(c, rect(5.5 * s, 2 * s, 5 * s, 5 * s), solid(BLUE))
    elif name == "readonly":
        padlock(c, s, True)
    elif name == "not_readonly":
        padlock(c, s, False)
    return c


def icon24(name):
    c = Canvas(24, 24)
    s = 1.5
    if name == "open":
        folder(c, s)
    elif name == "save":
        tray(c, s)
        arrow_down(c, s, 8, 1, 12, BLUE)
    elif name == "saveas":
        tray(c, s)
        arrow_down(c, s, 6, 1, 12, BLUE)
        pencil(c, s)
    elif name == "mainmenu":
        for row in range(3):
            for col in range(3):
                draw(c, rounded((1.5 + 4.6 * col) * s, (1.5 + 4.6 * row) * s, 3.8 * s, 3.8 * s, 0.8 * s),
                     solid(BLUE if (row + col) % 2 == 0 else LIGHT_BLUE))
    elif name == "freedb":
        disc(c, 7 * s, 7 * s, 6.5 * s)
        draw(c, ring(10.5 * s, 10.5 * s, 4.2 * s, 3 * s), solid(DARK))
        draw(c, circle(10.5 * s, 10.5 * s, 3 * s), solid((255, 255, 255, 120)))
        draw(c, line(13.4 * s, 13.4 * s, 15.4 * s, 15.4 * s, 2 * s), solid(DARK))
    elif name == "savetemplate":
        page(c, s, 1, 1, 10, 13)
        for i in range(3):
            draw(c, rect(3 * s, (5 + 2.3 * i) * s, 6 * s, 1.1 * s), solid(LIGHT_BLUE))
        arrow_down(c, s, 12.5, 6, 15.5, GREEN, 2.6)
    return c


def splash():
    w, h = 480, 300
    c = Canvas(w, h, (0, 0, 0, 255))
    draw(c, rect(0, 0, w, h), vertical((32, 74, 140), (12, 28, 60), 0, h))
    draw(c, rect(0, h - 70, w, 70), vertical((255, 255, 255, 0), (255, 255, 255, 30), h - 70, h))
    # A case with a disc sliding out of it.
    disc(c, 350, 164, 92)
    case(c, 186, 84, 136, 164, (20, 24, 34))
    draw(c, rect(200, 98, 114, 136), vertical((60, 120, 210), (20, 60, 140), 98, 234))
    draw(c, circle(257, 166, 40), solid((255, 255, 255, 40)))
    text(c, 36, 26, "ZIRIREDO 2", 4.4, solid((255, 255, 255)))
    draw(c, rect(36, 64, 112, 3), solid(GOLD))
    text(c, 36, 262, "DISC LABEL DESIGNER", 2.0, solid((190, 210, 240)))
    return c


def title(fixed):
    w, h = 600, 56
    c = Canvas(w, h, (0, 0, 0, 255))
    top, bottom = ((70, 120, 190), (30, 70, 140)) if not fixed else ((110, 118, 132), (70, 78, 92))
    draw(c, rect(0, 0, w, h), vertical(top, bottom, 0, h))
    draw(c, rect(0, 0, w, h // 2), solid((255, 255, 255, 28)))
    for i, r in enumerate((40, 28, 18)):
        draw(c, ring(w - 70 + i * 22, h // 2, r, r * 0.3), solid((255, 255, 255, 22)))
    draw(c, rect(0, h - 2, w, 2), solid((0, 0, 0, 90)))
    return c


def popup_title():
    w, h = 400, 28
    c = Canvas(w, h, (0, 0, 0, 255))
    draw(c, rect(0, 0, w, h), vertical((96, 140, 205), (50, 92, 160), 0, h))
    draw(c, rect(0, 0, w, h // 2), solid((255, 255, 255, 30)))
    draw(c, rect(0, h - 1, w, 1), solid((0, 0, 0, 80)))
    return c


def empty_thumb():
    w, h = 128, 96
    c = Canvas(w, h, (0, 0, 0, 255))
    draw(c, rect(0, 0, w, h), solid((238, 240, 244)))
    for x in range(4, w - 4, 8):
        draw(c, rect(x, 4, 4, 1), solid((170, 176, 188)))
        draw(c, rect(x, h - 5, 4, 1), solid((170, 176, 188)))
    for y in range(4, h - 4, 8):
        draw(c, rect(4, y, 1, 4), solid((170, 176, 188)))
        draw(c, rect(w - 5, y, 1, 4), solid((170, 176, 188)))
    draw(c, rect(44, 30, 40, 34), solid((200, 205, 214)))
    draw(c, rect(47, 33, 34, 28), solid((250, 250, 252)))
    draw(c, circle(73, 40, 3.5), solid((210, 214, 222)))
    draw(c, polygon([(47, 61), (58, 44), (66, 54), (71, 49), (81, 61)]), solid((210, 214, 222)))
    return c


def template_background():
    w, h = 128, 96
    c = Canvas(w, h)
    # A soft shadow under a white card; outside is transparent.
    for grow, alpha in ((4, 14), (3, 20), (2, 28), (1, 40)):
        draw(c, rounded(6 - grow + 2, 6 - grow + 3, w - 12 + 2 * grow, h - 12 + 2 * grow, 4 + grow),
             solid((0, 0, 0, alpha)))
    draw(c, rounded(6, 6, w - 12, h - 12, 4), solid((214, 218, 226)))
    draw(c, rounded(7, 7, w - 14, h - 14, 3), vertical((255, 255, 255), (244, 246, 250), 7, h - 7))
    return c


def main_icon(size):
    c = Canvas(size, size)
    s = size / 16.0
    draw(c, rounded(0.5 * s, 0.5 * s, 15 * s, 15 * s, 3 * s), vertical((60, 120, 210), (20, 50, 120), 0, size))
    disc(c, 8 * s, 8 * s, 6 * s)
    return c


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "skins",
                                                             "default")
    os.makedirs(out, exist_ok=True)

    def png(name, canvas):
        write_png(os.path.join(out, name), canvas)

    kinds = [("dvd", "dvdbutton.png", "16x16_dvdcase.png"),
             ("booklet", "BookletButton.png", "16x16_Booklet.png"),
             ("slim", "SlimCase.png", "16x16_SlimCase.png"),
             ("jewel", "JewelCaseButton.png", "16x16_JewelCaseButton.png"),
             ("bluray", "blue_ray_button.png", "16x16_blue_ray_button.png"),
             ("disc", "DiscButton.png", "16x16_Disc.png")]
    for kind, large, small in kinds:
        png(large, item_picture(kind, 64))
        png(small, item_picture(kind, 16))
    for name, file in (("open", "16x16_Open.png"), ("new", "16x16_New.png"), ("save", "16x16_Save.png"),
                       ("saveas", "16x16_Save As.png"), ("exit", "16x16_Exit.png"), ("about", "16x16_About.png"),
                       ("delete", "16x16_Remove (Delete).png"), ("import", "16x16_Import.png"),
                       ("rotate_left", "16x16_RotateLeft.png"), ("rotate_right", "16x16_RotateRight.png"),
                       ("mirror_x", "16x16_mirror_x.png"), ("mirror_y", "16x16_mirror_y.png"),
                       ("background", "16x16_background.png"), ("up", "16x16_up.png"), ("down", "16x16_Down.png"),
                       ("readonly", "16x16_Readonly.png"), ("not_readonly", "16x16_NotReadonly.png")):
        png(file, icon16(name))
    for name, file in (("save", "24x24_Save.png"), ("saveas", "24x24_Save As.png"), ("open", "24x24_Open.png"),
                       ("mainmenu", "24x24_MainMenu.png"), ("freedb", "24x24_FreeDB.png"),
                       ("savetemplate", "24x24_SaveTemplate.png")):
        png(file, icon24(name))
    png("Splash.png", splash())
    png("title.png", title(False))
    png("title_fixed.png", title(True))
    png("PopupTitle.png", popup_title())
    png("theme_empty_thumb.PNG", empty_thumb())
    png("template_background.png", template_background())
    write_ico(os.path.join(out, "main.ico"), [main_icon(16), main_icon(32), main_icon(48)])


if __name__ == "__main__":
    main()
