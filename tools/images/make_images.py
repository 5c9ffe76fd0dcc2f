#!/usr/bin/env python3
"""Draws the pictures that ship in the program's "images" folder.

    tools/images/make_images.py [output folder]

Three backgrounds of 640 x 480 pixels and two pictures of 128 x 96 pixels,
the size the theme editor takes as a theme's thumbnail. Every pixel is
computed (smooth edges from the distance to a shape), so the pictures are
the same on every run. Only the Python standard library is used. The output
is committed; run this again after a change here.
"""

import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) gives (r, g, b) with components from 0 to 1."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw += bytes(max(0, min(255, int(round(v * 255)))) for v in pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
                chunk(b"IEND", b""))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def rgb(r, g, b):
    return (r / 255.0, g / 255.0, b / 255.0)


def smooth(edge, distance):
    """1 inside (distance below edge), 0 outside, one pixel of blend."""
    return max(0.0, min(1.0, edge - distance + 0.5))


class Random:
    """A fixed linear congruential sequence, so every run draws the same."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return self.state / 2147483648.0


def night_sky(width, height):
    scale = width / 640.0
    random = Random(7)
    stars = [(random.next() * width, random.next() * height * 0.85, (0.6 + random.next() * 1.4) * scale,
              0.4 + random.next() * 0.6) for _ in range(140)]
    cells = {}
    for star in stars:
        cells.setdefault((int(star[0] // 16), int(star[1] // 16)), []).append(star)
    moon = (width * 0.76, height * 0.24, 46 * scale)
    top, bottom = rgb(8, 14, 40), rgb(52, 36, 96)

    def pixel(x, y):
        colour = mix(top, bottom, y / height)
        glow = max(0.0, 1.0 - math.hypot(x - moon[0], y - moon[1]) / (moon[2] * 4))
        colour = mix(colour, rgb(120, 130, 190), glow * glow * 0.5)
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                for sx, sy, r, bright in cells.get((int(x // 16) + dx, int(y // 16) + dy), ()):
                    d = math.hypot(x - sx, y - sy)
                    if d < r + 1:
                        colour = mix(colour, (1.0, 0.97, 0.88), smooth(r, d) * bright)
        d = math.hypot(x - moon[0], y - moon[1])
        cut = math.hypot(x - moon[0] - moon[2] * 0.45, y - moon[1] + moon[2] * 0.2)
        lit = smooth(moon[2], d) * (1.0 - smooth(moon[2] * 0.85, cut))
        colour = mix(colour, rgb(250, 240, 205), lit)
        # Hills along the bottom edge.
        hill = height * (0.86 - 0.05 * math.sin(x / width * 5.1 + 0.7) - 0.03 * math.sin(x / width * 13.0))
        return mix(colour, rgb(10, 12, 24), smooth(0, hill - y))

    return pixel


def sunset_waves(width, height):
    sun = (width * 0.5, height * 0.55, 70 * width / 640.0)
    layers = [(0.62, 18, 2.0, 0.3, rgb(140, 60, 120)), (0.7, 14, 3.1, 1.7, rgb(100, 44, 112)),
              (0.79, 12, 4.3, 2.9, rgb(62, 34, 98)), (0.88, 10, 5.7, 0.9, rgb(34, 24, 70))]

    def pixel(x, y):
        t = y / height
        colour = mix(rgb(255, 196, 96), rgb(240, 100, 110), t / 0.6) if t < 0.6 else rgb(240, 100, 110)
        d = math.hypot(x - sun[0], y - sun[1])
        colour = mix(colour, rgb(255, 238, 170), smooth(sun[2], d))
        colour = mix(colour, rgb(255, 230, 160), max(0.0, 1.0 - d / (sun[2] * 3)) ** 2 * 0.35)
        for level, amplitude, waves, phase, tone in layers:
            edge = height * level + amplitude * height / 480.0 * math.sin(x / width * waves * math.pi + phase)
            colour = mix(colour, tone, smooth(0, edge - y))
        return colour

    return pixel


def confetti(width, height):
    scale = width / 640.0
    random = Random(11)
    tones = [rgb(240, 110, 100), rgb(250, 190, 70), rgb(90, 170, 120), rgb(70, 140, 220), rgb(160, 110, 200)]
    dots = [(random.next() * width, random.next() * height, (6 + random.next() * 22) * scale,
             tones[int(random.next() * len(tones)) % len(tones)]) for _ in range(70)]
    cells = {}
    for dot in dots:
        reach = int(dot[2] // 32) + 1
        for cx in range(int(dot[0] // 32) - reach, int(dot[0] // 32) + reach + 1):
            for cy in range(int(dot[1] // 32) - reach, int(dot[1] // 32) + reach + 1):
                cells.setdefault((cx, cy), []).append(dot)

    def pixel(x, y):
        colour = mix(rgb(255, 250, 240), rgb(244, 236, 222), y / height)
        for dx, dy, r, tone in cells.get((int(x // 32), int(y // 32)), ()):
            colour = mix(colour, tone, smooth(r, math.hypot(x - dx, y - dy)) * 0.85)
        return colour

    return pixel


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data",
                                                             "images")
    os.makedirs(out, exist_ok=True)
    write_png(os.path.join(out, "Night Sky.png"), 640, 480, night_sky(640, 480))
    write_png(os.path.join(out, "Sunset Waves.png"), 640, 480, sunset_waves(640, 480))
    write_png(os.path.join(out, "Confetti.png"), 640, 480, confetti(640, 480))
    write_png(os.path.join(out, "Night Sky Thumbnail.png"), 128, 96, night_sky(128, 96))
    write_png(os.path.join(out, "Sunset Waves Thumbnail.png"), 128, 96, sunset_waves(128, 96))


if __name__ == "__main__":
    main()
