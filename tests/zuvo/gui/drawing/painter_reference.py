#!/usr/bin/env python3
"""Reference model of a nine-part paint into an image surface: the painter's
table of parts, the surface's cut of source rectangles to the image and of
destinations to the clip, and the blends and scaling of the imaging model
(../imaging/reference.py). It prints seeded random cases with the surface the
model computes; the drawing tests compare the library's surface with it byte
for byte.

Usage: painter_reference.py SEED

Output, one record per case:
  paint SW SH IW IH X Y DW DH L T R B OPACITY CX CY CW CH
then IH lines of the image (bytes R, G, B, A) and SH lines of the surface
(bytes B, G, R, A), each one hex string. The surface starts opaque black, the
clip (CX, CY, CW, CH) is pushed before the paint.
"""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "imaging"))
import reference  # noqa: E402


def intersect(a, b):
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    if right - left <= 0 or bottom - top <= 0:
        return (0, 0, 0, 0)
    return (left, top, right - left, bottom - top)


def empty(r):
    return r[2] < 1 or r[3] < 1


class Surface:
    def __init__(self, width, height, opacity, clip):
        self.width, self.height = width, height
        self.words = [0xFF000000] * (width * height)
        self.opacity = opacity
        self.clip = intersect((0, 0, width, height), clip)

    def blend_part(self, pixels, dest):
        """Blends a block of words (rows of dest's width) at dest, inside the clip."""
        shown = intersect(dest, self.clip)
        if empty(shown):
            return
        for y in range(shown[1], shown[1] + shown[3]):
            for x in range(shown[0], shown[0] + shown[2]):
                s = pixels[(y - dest[1]) * dest[2] + (x - dest[0])]
                d = self.words[y * self.width + x]
                self.words[y * self.width + x] = reference.blend("blit", self.opacity, 1, 0, s, d)

    def draw_image(self, image, point, source):
        iw, ih, words = image
        s = intersect(source, (0, 0, iw, ih))
        if empty(s):
            return
        dest = (point[0] + s[0] - source[0], point[1] + s[1] - source[1], s[2], s[3])
        self.blend_part(crop(image, s), dest)

    def draw_image_scaled(self, image, dest, source):
        iw, ih, words = image
        s = intersect(source, (0, 0, iw, ih))
        if empty(s):
            return
        if (s[2], s[3]) == (dest[2], dest[3]):
            self.draw_image(image, (dest[0], dest[1]), s)
            return
        if empty(dest):
            return
        lines = [b"".join(w.to_bytes(4, "little") for w in row) for row in rows(crop(image, s), s[2])]
        scaled = reference.scale(lines, 4, s[2], s[3], dest[2], dest[3])
        pixels = []
        for line in scaled:
            pixels += [int.from_bytes(line[4 * i:4 * i + 4], "little") for i in range(dest[2])]
        self.blend_part(pixels, dest)


def rows(words, width):
    return [words[i:i + width] for i in range(0, len(words), width)]


def crop(image, r):
    iw, ih, words = image
    return [words[y * iw + x] for y in range(r[1], r[1] + r[3]) for x in range(r[0], r[0] + r[2])]


def paint(surface, image, dest, margins):
    """The painter's table."""
    w, h = image[0], image[1]
    x, y, dw, dh = dest
    if (dw, dh) == (w, h):
        surface.draw_image(image, (x, y), (0, 0, w, h))
        return
    l, t, r, b = margins
    cw, ch = w - l - r, h - t - b
    corners = [((0, 0, l, t), (x, y)), ((w - r, 0, r, t), (x + dw - r, y)),
               ((w - r, h - b, r, b), (x + dw - r, y + dh - b)), ((0, h - b, l, b), (x, y + dh - b))]
    for source, point in corners:
        if not empty(source):
            surface.draw_image(image, point, source)
    edges = [((0, t, l, ch), (x, y + t, l, dh - t - b)), ((w - r, t, r, ch), (x + dw - r, y + t, r, dh - t - b)),
             ((l, 0, cw, t), (x + l, y, dw - l - r, t)), ((l, h - b, cw, b), (x + l, y + dh - b, dw - l - r, b)),
             ((l, t, cw, ch), (x + l, y + t, dw - l - r, dh - t - b))]
    for source, target in edges:
        if not empty(source) and not empty(target):
            surface.draw_image_scaled(image, target, source)


def random_case(rng, fixed):
    if fixed:
        sw, sh, iw, ih = 40, 30, 12, 10
        dest, margins, clip = (3, 2, 33, 25), (3, 2, 4, 3), (0, 0, 40, 30)
    else:
        sw, sh = rng.randrange(4, 33), rng.randrange(4, 25)
        iw, ih = rng.randrange(1, 15), rng.randrange(1, 13)
        dest = (rng.randrange(-5, sw), rng.randrange(-5, sh), rng.randrange(0, sw + 8), rng.randrange(0, sh + 8))
        if rng.randrange(6) == 0:
            dest = (dest[0], dest[1], iw, ih)
        # Now and then margins beyond the image, as damaged skin files give them.
        top = iw + 3 if rng.randrange(5) == 0 else iw // 2 + 1
        margins = tuple(rng.randrange(0, top) for _ in range(4))
        clip = (0, 0, sw, sh) if rng.randrange(2) else (rng.randrange(-3, sw), rng.randrange(-3, sh),
                                                       rng.randrange(1, sw + 4), rng.randrange(1, sh + 4))
    words = [reference.random_word(rng) for _ in range(iw * ih)]
    return sw, sh, (iw, ih, words), dest, margins, clip


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rng = random.Random(int(sys.argv[1]))
    opacity = 0.7
    out = []
    for n in range(40):
        sw, sh, image, dest, margins, clip = random_case(rng, n == 0)
        surface = Surface(sw, sh, opacity, clip)
        paint(surface, image, dest, margins)
        iw, ih, words = image
        out.append("paint %d %d %d %d %d %d %d %d %d %d %d %d %r %d %d %d %d" %
                   ((sw, sh, iw, ih) + dest + margins + (opacity,) + clip))
        for row in rows(words, iw):
            # Image bytes R, G, B, A from the words' B, G, R, A.
            out.append("".join("%02x%02x%02x%02x" % ((w >> 16) & 255, (w >> 8) & 255, w & 255, w >> 24)
                               for w in row))
        for row in rows(surface.words, sw):
            out.append("".join(w.to_bytes(4, "little").hex() for w in row))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
