#!/usr/bin/env python3
"""Draws the graphics engine's skin: every picture of data/skins/graphics.

    tools/skin/make_graphics_skin.py [output folder]

Tool bar and menu icons (16 x 16), the placeholders of empty elements
(22 x 22), the button faces, the large insert buttons and the scrolling
hints. The drawing helpers are those of the default skin, so the pictures
that both skins hold look alike. Dark strokes get a faint light halo, so the
icons read on light and on dark tool bars. Only the Python standard library
is used. The output is committed; run this again after a change here.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_default_skin as base  # noqa: E402
from make_default_skin import (BLUE, DARK, EDGE, GOLD, GREEN, LIGHT_BLUE, PAPER, RED, Canvas, circle,  # noqa: E402
                               draw, line, minus, polygon, rect, ring, rounded, solid, vertical, write_png)

WHITE = (255, 255, 255)
PINK = (236, 120, 140)
LIGHT_GREEN = (150, 215, 160)
LIGHT_RED = (245, 160, 150)
GREY = (150, 158, 172)
LIGHT_GREY = (214, 219, 228)
SKY = ((150, 200, 250), (225, 240, 255))


# ---------------------------------------------------------------- helpers

def ellipse(cx, cy, rx, ry):
    return (lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0), (cx - rx, cy - ry, cx + rx, cy + ry)


def frame(c, x, y, w, h, fill, edge=EDGE, width=1.0):
    """A box with a border of the given width inside its rectangle."""
    draw(c, rect(x, y, w, h), solid(edge))
    draw(c, rect(x + width, y + width, w - 2 * width, h - 2 * width), fill)


def polyline(c, points, width, paint):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        draw(c, line(x0, y0, x1, y1, width), paint)


def pixels(c, x, y, rows, colour):
    """Crisp letters: one pixel per "#" of the rows, from (x, y)."""
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch == '#':
                draw(c, rect(x + i, y + j, 1, 1), solid(colour))


def mirrored(c):
    """The picture flipped left to right."""
    out = Canvas(c.width, c.height)
    for y in range(c.height):
        for x in range(c.width):
            out.px[y * c.width + x] = list(c.px[y * c.width + c.width - 1 - x])
    return out


def turned(c):
    """The picture turned a quarter clockwise (width and height swap)."""
    out = Canvas(c.height, c.width)
    for y in range(out.height):
        for x in range(out.width):
            out.px[y * out.width + x] = list(c.px[(c.height - 1 - x) * c.width + y])
    return out


def halo(c, strength=0.45):
    """A faint light rim around dark pixels, drawn under the picture: side
    neighbours count whole, corner ones half."""
    w, h = c.width, c.height
    rim = [0.0] * (w * h)
    for y in range(h):
        for x in range(w):
            best = 0.0
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    nx, ny = x + dx, y + dy
                    if (dx or dy) and 0 <= nx < w and 0 <= ny < h:
                        r, g, b, a = c.px[ny * w + nx]
                        light = 0.3 * r + 0.59 * g + 0.11 * b
                        if light < 0.45:
                            weight = 0.5 if (dx and dy) else 1.0
                            best = max(best, weight * a * (1.0 - light / 0.45))
            rim[y * w + x] = min(1.0, best) * strength
    for i, under in enumerate(rim):
        p = c.px[i]
        if under <= 0 or p[3] >= 1.0:
            continue
        out_a = p[3] + under * (1 - p[3])
        for k in range(3):
            p[k] = (p[k] * p[3] + 1.0 * under * (1 - p[3])) / out_a
        p[3] = out_a
    return c


def lines_of_text(c, x, y, widths, step, height, colour):
    for i, w in enumerate(widths):
        draw(c, rect(x, y + i * step, w, height), solid(colour))


def document(c, x, y, w, h, lines=True):
    frame(c, x, y, w, h, solid(PAPER))
    if lines:
        for yy in range(int(y) + 3, int(y + h) - 2, 2):
            draw(c, rect(x + 2, yy, w - 4, 1), solid(LIGHT_BLUE))


def magnifier(c, inside=None):
    draw(c, line(10.2, 10.2, 14.6, 14.6, 2.8), solid(DARK))
    draw(c, circle(6.5, 6.5, 5.0), solid((255, 255, 255, 215)))
    if inside:
        inside(c)
    draw(c, ring(6.5, 6.5, 5.6, 4.2), solid(DARK))


def landscape(c, x, y, w, h):
    """Sky, sun and hills filling the rectangle."""
    draw(c, rect(x, y, w, h), vertical(SKY[0], SKY[1], y, y + h))
    s = h / 10.0
    draw(c, circle(x + w * 0.72, y + h * 0.3, 1.6 * s), solid(GOLD))
    hills = [(x, y + h), (x, y + h * 0.75), (x + w * 0.35, y + h * 0.35), (x + w * 0.6, y + h * 0.7),
             (x + w * 0.78, y + h * 0.52), (x + w, y + h * 0.8), (x + w, y + h)]
    draw(c, polygon(hills), vertical((90, 180, 100), (40, 130, 60), y + h * 0.35, y + h))


def photo(c, x, y, w, h, border):
    frame(c, x, y, w, h, solid(PAPER))
    landscape(c, x + border, y + border, w - 2 * border, h - 2 * border)


def grid_table(c, x, y, cols, rows, cw, rh, header=BLUE, highlight=None):
    """A table: cols x rows cells of cw x rh with one-pixel rules; highlight
    is (kind, index, colour) for a column ("col") or a row ("row")."""
    w, h = cols * cw + 1, rows * rh + 1
    draw(c, rect(x, y, w, h), solid(EDGE))
    for r in range(rows):
        for k in range(cols):
            colour = header if (r == 0 and header) else PAPER
            if highlight and ((highlight[0] == "col" and k == highlight[1]) or
                              (highlight[0] == "row" and r == highlight[1])):
                colour = highlight[2]
            draw(c, rect(x + 1 + k * cw, y + 1 + r * rh, cw - 1, rh - 1), solid(colour))


def plus(c, cx, cy, size, thick, colour):
    draw(c, rect(cx - size / 2.0, cy - thick / 2.0, size, thick), solid(colour))
    draw(c, rect(cx - thick / 2.0, cy - size / 2.0, thick, size), solid(colour))


def cross(c, cx, cy, size, thick, colour):
    d = size / 2.0
    draw(c, line(cx - d, cy - d, cx + d, cy + d, thick), solid(colour))
    draw(c, line(cx + d, cy - d, cx - d, cy + d, thick), solid(colour))


def badge(c, cx, cy, colour, mark):
    draw(c, circle(cx, cy, 3.6), solid(WHITE))
    draw(c, circle(cx, cy, 3.0), solid(colour))
    if mark == "plus":
        plus(c, cx, cy, 3.6, 1.2, WHITE)
    else:
        cross(c, cx, cy, 2.8, 1.1, WHITE)


# ---------------------------------------------------------------- letters (crisp, 16 x 16)

LETTER_T = ["##########", "##########", "....##....", "....##....", "....##....", "....##....", "....##....",
            "....##....", "....##....", "....##....", "....##...."]
LETTER_B = ["#######.", "##....##", "##....##", "##....##", "#######.", "##....##", "##.....#", "##.....#",
            "##....##", "#######."]
LETTER_I = ["...######", ".....##..", ".....##..", "....##...", "....##...", "...##....", "...##....",
            "..##.....", "..##.....", "######..."]
LETTER_U = ["##....##", "##....##", "##....##", "##....##", "##....##", "##....##", "##....##", "##....##",
            ".######."]
LETTER_A = ["....##....", "...####...", "...#..#...", "..##..##..", "..##..##..", ".##....##.", ".########.",
            "##......##", "##......##", "##......##"]
LETTER_OMEGA = [".######.", "##....##", "#......#", "#......#", "#......#", "##....##", ".#....#.", ".##..##.",
                "###..###"]
LETTER_Q = [".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."]


# ---------------------------------------------------------------- 16 x 16

def icon16(name):
    c = Canvas(16, 16)
    if name in ("open", "new", "save", "saveas", "exit", "about", "delete", "import", "rotate_left",
                "rotate_right", "mirror_x", "mirror_y", "background", "up", "down"):
        return base.icon16(name)
    if name == "help":
        draw(c, circle(8, 8, 7.2), vertical((90, 150, 230), (30, 90, 180), 1, 15))
        pixels(c, 5, 3, LETTER_Q, WHITE)
    elif name == "undo":
        draw(c, rect(5, 4, 5, 2.2), solid(BLUE))
        draw(c, ring(9.5, 8.6, 4.7, 2.5, 270, 90), solid(BLUE))
        draw(c, rect(4, 11, 5.5, 2.2), solid(BLUE))
        draw(c, polygon([(0.5, 5.1), (5.5, 0.8), (5.5, 9.4)]), solid(BLUE))
    elif name == "redo":
        return mirrored(icon16("undo"))
    elif name == "cut":
        draw(c, line(5.2, 9.5, 11.5, 1.0, 1.6), solid(GREY))
        draw(c, line(10.8, 9.5, 4.5, 1.0, 1.6), solid(GREY))
        draw(c, line(5.2, 9.5, 11.5, 1.0, 0.6), solid(WHITE))
        draw(c, circle(8, 7.6, 0.9), solid(DARK))
        for cx in (4.6, 11.4):
            draw(c, ring(cx, 12.2, 3.1, 1.6), solid(RED))
    elif name == "copy":
        document(c, 1, 1, 9, 11)
        document(c, 6, 4, 9, 11)
    elif name == "paste":
        draw(c, rounded(1.5, 2, 11, 13.5, 1.5), solid((120, 80, 40)))
        draw(c, rounded(2.5, 3, 9, 11.5, 1), solid((200, 150, 90)))
        draw(c, rounded(4.5, 0.5, 5, 3.5, 1), solid(GREY))
        draw(c, rect(5.5, 1.5, 3, 1), solid(DARK))
        document(c, 7, 6, 8, 10)
    elif name == "fit":
        for x0, y0, dx, dy in ((1, 1, 1, 1), (15, 1, -1, 1), (1, 15, 1, -1), (15, 15, -1, -1)):
            draw(c, rect(min(x0, x0 + 4 * dx), min(y0, y0 + 1.6 * dy), 4, 1.6), solid(DARK))
            draw(c, rect(min(x0, x0 + 1.6 * dx), min(y0, y0 + 4 * dy), 1.6, 4), solid(DARK))
        frame(c, 4, 4, 8, 8, vertical(LIGHT_BLUE, (90, 150, 220), 4, 12))
    elif name == "center":
        draw(c, rect(7.5, 0, 1, 16), solid(EDGE))
        draw(c, rect(0, 7.5, 16, 1), solid(EDGE))
        frame(c, 4, 4, 8, 8, vertical(LIGHT_BLUE, (90, 150, 220), 4, 12))
        draw(c, rect(7.5, 5, 1, 6), solid(BLUE))
        draw(c, rect(5, 7.5, 6, 1), solid(BLUE))
    elif name == "center_vert":
        draw(c, rect(1, 1, 14, 1.6), solid(DARK))
        draw(c, rect(1, 13.4, 14, 1.6), solid(DARK))
        draw(c, rect(0, 7.5, 16, 1), solid(EDGE))
        frame(c, 3, 5, 10, 6, vertical(LIGHT_BLUE, (90, 150, 220), 5, 11))
    elif name == "center_hor":
        return turned(icon16("center_vert"))
    elif name in ("tofront", "toback"):
        back = (2, 2, 9, 9)
        front = (5, 5, 9, 9)
        blue = vertical(LIGHT_BLUE, (70, 135, 215), 0, 16)
        grey = vertical((240, 242, 246), LIGHT_GREY, 0, 16)
        if name == "tofront":
            frame(c, *back, grey, EDGE)
            frame(c, *front, blue, DARK)
        else:
            frame(c, *back, blue, DARK)
            frame(c, *front, grey, EDGE)
    elif name == "text":
        pixels(c, 3, 2, LETTER_T, DARK)
        draw(c, rect(2, 14, 12, 1), solid(BLUE))
    elif name == "rectangle":
        frame(c, 1, 3, 14, 10, vertical(LIGHT_BLUE, (90, 150, 220), 3, 13), DARK)
    elif name == "shape":
        draw(c, polygon([(9.5, 0.8), (15.5, 11.5), (3.5, 11.5)]), solid(DARK))
        draw(c, polygon([(9.5, 2.9), (14.0, 10.7), (5.0, 10.7)]), solid(LIGHT_GREEN))
        draw(c, circle(5.5, 10, 4.8), solid(DARK))
        draw(c, circle(5.5, 10, 3.9), vertical((255, 214, 100), GOLD, 6, 14))
    elif name == "image":
        photo(c, 0, 2, 16, 12, 1.5)
        draw(c, rect(0, 2, 16, 1), solid(EDGE))
        draw(c, rect(0, 13, 16, 1), solid(EDGE))
        draw(c, rect(0, 2, 1, 12), solid(EDGE))
        draw(c, rect(15, 2, 1, 12), solid(EDGE))
    elif name == "table":
        grid_table(c, 0, 2, 3, 3, 5, 4)
    elif name == "bold":
        pixels(c, 4, 3, LETTER_B, DARK)
    elif name == "italic":
        pixels(c, 3, 3, LETTER_I, DARK)
    elif name == "underline":
        pixels(c, 4, 1, LETTER_U, DARK)
        draw(c, rect(3, 13, 10, 2), solid(BLUE))
    elif name in ("align_left", "align_center", "align_right"):
        for i, w in enumerate((14, 9, 12, 7)):
            x = {"align_left": 1, "align_center": 8 - w / 2.0, "align_right": 15 - w}[name]
            draw(c, rect(round(x), 2 + 3.5 * i, w, 2), solid(DARK))
    elif name in ("indent_less", "indent_more"):
        draw(c, rect(1, 1.5, 14, 2), solid(DARK))
        for i in range(3):
            draw(c, rect(8, 5 + 3 * i, 7, 2), solid(DARK))
        draw(c, rect(1, 13.5, 14, 2), solid(DARK))
        if name == "indent_more":
            draw(c, polygon([(1, 5), (6, 8.5), (1, 12)]), solid(BLUE))
        else:
            draw(c, polygon([(6, 5), (1, 8.5), (6, 12)]), solid(BLUE))
    elif name == "font":
        pixels(c, 3, 2, LETTER_A, DARK)
        draw(c, rect(1, 13.5, 14, 2), solid(RED))
    elif name in ("zoom_plus", "zoom_minus", "zoom_all", "zoom_selection"):
        def inside(cv):
            if name == "zoom_plus":
                plus(cv, 6.5, 6.5, 6, 1.8, GREEN)
            elif name == "zoom_minus":
                draw(cv, rect(3.5, 5.6, 6, 1.8), solid(RED))
            elif name == "zoom_all":
                for dx in (0, 3.6):
                    for dy in (0, 3.6):
                        draw(cv, rect(3.2 + dx, 3.2 + dy, 3, 3), solid(BLUE))
            else:
                for x, y, w, h in ((3.5, 3.5, 2, 1), (7.5, 3.5, 2, 1), (3.5, 8.5, 2, 1), (7.5, 8.5, 2, 1),
                                   (3.5, 4.5, 1, 2), (8.5, 4.5, 1, 2), (3.5, 6.5, 1, 2), (8.5, 6.5, 1, 2)):
                    draw(cv, rect(x, y, w, h), solid(BLUE))
        magnifier(c, inside)
    elif name == "symbol":
        pixels(c, 4, 3, LETTER_OMEGA, DARK)
    elif name == "url":
        draw(c, circle(8, 8, 7.2), solid(DARK))
        draw(c, circle(8, 8, 6.2), vertical((120, 190, 245), (40, 110, 200), 2, 14))
        draw(c, minus(ellipse(8, 8, 3.0, 6.2), ellipse(8, 8, 2.0, 5.4)), solid(WHITE))
        draw(c, rect(1.8, 7.5, 12.4, 1), solid(WHITE))
        draw(c, rect(3, 4.3, 10, 0.8), solid((255, 255, 255, 170)))
        draw(c, rect(3, 10.9, 10, 0.8), solid((255, 255, 255, 170)))
    elif name in ("insert_col", "insert_row", "add_row", "delete_row", "delete_col"):
        kind, index, colour = {"insert_col": ("col", 1, GREEN), "delete_col": ("col", 1, RED),
                               "insert_row": ("row", 1, GREEN), "add_row": ("row", 2, GREEN),
                               "delete_row": ("row", 1, RED)}[name]
        grid_table(c, 0, 0, 3, 3, 5, 5, highlight=(kind, index, colour))
        cy = 8 if kind == "col" else 3 + 5 * index
        if colour == GREEN:
            plus(c, 8, cy, 4, 2, WHITE)
        else:
            draw(c, rect(6, cy - 1, 4, 2), solid(WHITE))
    elif name == "clear_content":
        draw(c, polygon([(0.8, 10.2), (7.8, 3.2), (13.8, 9.2), (6.8, 16.2)]), solid(DARK))
        draw(c, polygon([(4.6, 6.4), (7.8, 4.6), (12.4, 9.2), (9.2, 12.4)]), solid(PINK))
        draw(c, polygon([(2.2, 10.2), (4.6, 7.8), (9.2, 12.4), (6.8, 14.8)]), solid(LIGHT_GREY))
        draw(c, rect(9, 14.5, 7, 1.5), solid(EDGE))
    elif name == "duplicate":
        frame(c, 1, 1, 9, 9, vertical((240, 242, 246), LIGHT_GREY, 1, 10))
        frame(c, 4, 4, 9, 9, vertical(LIGHT_BLUE, (90, 150, 220), 4, 13), DARK)
        badge(c, 12, 12, GREEN, "plus")
    elif name == "print":
        draw(c, rect(3.5, 0.5, 9, 6), solid(EDGE))
        draw(c, rect(4.5, 1.5, 7, 5), solid(PAPER))
        draw(c, rounded(0.5, 5.5, 15, 7, 1.5), solid(DARK))
        draw(c, rounded(1.5, 6.5, 13, 5, 1), vertical((200, 206, 216), (130, 138, 152), 6, 12))
        draw(c, rect(12, 7.5, 1.5, 1.2), solid(GREEN))
        draw(c, rect(3.5, 10, 9, 6), solid(EDGE))
        draw(c, rect(4.5, 10, 7, 5), solid(PAPER))
        draw(c, rect(5.5, 11.5, 5, 1), solid(LIGHT_BLUE))
        draw(c, rect(5.5, 13, 4, 1), solid(LIGHT_BLUE))
    else:
        raise ValueError(name)
    return halo(c)


# ---------------------------------------------------------------- 22 x 22 placeholders

def click(name):
    c = Canvas(22, 22)
    if name == "image":
        photo(c, 1, 3, 20, 16, 2)
        draw(c, rect(1, 3, 20, 1), solid(EDGE))
    elif name == "text":
        document(c, 2, 1, 14, 19, lines=False)
        lines_of_text(c, 4, 4, (10, 8, 10, 6, 9), 3, 1.5, GREY)
        draw(c, line(12, 19, 20, 11, 2.6), solid(GOLD))
        draw(c, line(18.4, 12.6, 20, 11, 2.6), solid(RED))
        draw(c, polygon([(10.4, 20.6), (11.0, 17.6), (13.4, 20.0)]), solid(DARK))
    elif name == "table":
        grid_table(c, 1, 3, 3, 4, 6, 4)
    return halo(c)


# ---------------------------------------------------------------- button faces (64 x 64)

def face(top, bottom, border, gloss):
    c = Canvas(64, 64)
    draw(c, rounded(0, 0, 64, 64, 7), solid(border))
    draw(c, rounded(1, 1, 62, 62, 6), vertical(top, bottom, 1, 63))
    if gloss:
        draw(c, rounded(2, 2, 60, 28, 5), solid((255, 255, 255, gloss)))
    return c


def shine():
    c = Canvas(64, 64)
    draw(c, rounded(2, 2, 60, 32, 6), vertical((255, 255, 255, 170), (255, 255, 255, 10), 2, 34))
    return c


# ---------------------------------------------------------------- large insert buttons (48 x 48)

def large(name):
    c = Canvas(48, 48)
    s = 3.0
    if name == "text":
        draw(c, polygon([(6, 5), (40, 5), (40, 14), (36, 14), (34, 10), (26, 10), (26, 38), (30, 40), (30, 43),
                         (16, 43), (16, 40), (20, 38), (20, 10), (12, 10), (10, 14), (6, 14)]), solid(DARK))
        draw(c, polygon([(8, 7), (38, 7), (38, 12), (37, 12), (35, 8), (24, 8), (24, 39), (28, 41), (18, 41),
                         (22, 39), (22, 8), (11, 8), (9, 12), (8, 12)]), vertical((80, 140, 220), (30, 80, 170),
                                                                                 7, 41))
        draw(c, line(30, 44, 45, 29, 4.4), solid(GOLD))
        draw(c, line(42, 32, 45, 29, 4.4), solid(RED))
        draw(c, polygon([(26.6, 47.2), (27.6, 41.8), (32.0, 46.2)]), solid(DARK))
    elif name == "table":
        draw(c, rounded(3, 6, 42, 36, 3), solid(DARK))
        draw(c, rect(5, 8, 38, 32), solid(PAPER))
        draw(c, rect(5, 8, 38, 8), vertical((80, 140, 220), (40, 100, 190), 8, 16))
        for x in (17, 30):
            draw(c, rect(x, 8, 1.5, 32), solid(EDGE))
        for y in (16, 24, 32):
            draw(c, rect(5, y, 38, 1.5), solid(EDGE))
        for x in (7, 20, 33):
            for y in (19, 27, 35):
                draw(c, rect(x, y, 8, 2), solid(LIGHT_BLUE))
    elif name == "image":
        draw(c, rounded(2, 7, 44, 35, 2), solid(DARK))
        draw(c, rect(4, 9, 40, 31), solid(PAPER))
        landscape(c, 7, 12, 34, 25)
    elif name == "background":
        draw(c, rect(2, 4, 44, 40), solid(DARK))
        landscape(c, 4, 6, 40, 36)
        # A page with a text sits on the background.
        draw(c, rect(13, 15, 22, 16), solid((255, 255, 255, 190)))
        for i, w in enumerate((16, 12, 14)):
            draw(c, rect(16, 18 + 4 * i, w, 2), solid(DARK))
    elif name == "shape":
        draw(c, rounded(22, 4, 22, 22, 3), solid(DARK))
        draw(c, rounded(24, 6, 18, 18, 2), vertical(LIGHT_BLUE, (70, 135, 215), 6, 24))
        draw(c, polygon([(13, 14), (27, 43), (-1, 43)]), solid(DARK))
        draw(c, polygon([(13, 18.5), (23.8, 41), (2.2, 41)]), vertical(LIGHT_GREEN, GREEN, 18, 41))
        draw(c, circle(32, 33, 12), solid(DARK))
        draw(c, circle(32, 33, 10), vertical((255, 214, 100), (225, 160, 30), 23, 43))
    elif name == "capture":
        draw(c, rounded(2, 20, 44, 20, 4), solid(DARK))
        draw(c, rounded(4, 22, 40, 16, 3), vertical((200, 206, 216), (130, 138, 152), 22, 38))
        draw(c, rect(8, 25, 32, 6), vertical(LIGHT_BLUE, (70, 135, 215), 25, 31))
        draw(c, rect(8, 27.5, 32, 1.5), solid((120, 240, 140)))
        draw(c, rect(36, 33, 4, 2), solid(GREEN))
        # The lid, open.
        draw(c, polygon([(4, 19), (10, 6), (46, 6), (44, 19)]), solid(DARK))
        draw(c, polygon([(6.5, 17.5), (11.5, 8), (43.5, 8), (42, 17.5)]), vertical((236, 240, 246), LIGHT_GREY, 8,
                                                                                    18))
    return halo(c, 0.35)


# ---------------------------------------------------------------- scrolling hints

def scroll_hint_left():
    """A dark translucent plate with a light chevron, pointing left."""
    c = Canvas(24, 48)
    draw(c, rounded(0, 0, 24, 48, 6), solid((30, 36, 48, 150)))
    polyline(c, [(15, 13), (8, 24), (15, 35)], 3.2, solid((255, 255, 255, 235)))
    return c


# ---------------------------------------------------------------- files

ICONS16 = [
    ("open", "16x16_Open.png"), ("new", "16x16_New.png"), ("save", "16x16_Save.png"),
    ("saveas", "16x16_Save As.png"), ("exit", "16x16_Exit.png"), ("about", "16x16_About.png"),
    ("help", "16x16_Help.png"), ("undo", "16x16_Undo.png"), ("redo", "16x16_Redo.png"),
    ("delete", "16x16_Remove (Delete).png"), ("cut", "16x16_Cut.png"), ("copy", "16x16_Copy.png"),
    ("paste", "16x16_Paste from Clipboard.png"), ("fit", "16x16_Fit.png"), ("center", "16x16_center.png"),
    ("center_vert", "16x16_Center Vertical.png"), ("center_hor", "16x16_Center Horizontal.png"),
    ("tofront", "16_16_frontbutton.png"), ("toback", "16x16_backbutton.png"), ("text", "16x16_TextButton.png"),
    ("rectangle", "16x16_Rectangle.png"), ("shape", "16x16_Shape.png"), ("image", "16x16_imagebutton.png"),
    ("table", "16x16_Table.png"), ("rotate_left", "16x16_RotateLeft.png"),
    ("rotate_right", "16x16_RotateRight.png"), ("bold", "16x16_bold.png"), ("italic", "16x16_italic.png"),
    ("underline", "16x16_underline.png"), ("align_left", "16x16_align_left.png"),
    ("align_center", "16x16_align_center.png"), ("align_right", "16x16_align_right.png"),
    ("indent_less", "16x16_indent_less.png"), ("indent_more", "16x16_indent_more.png"),
    ("font", "16x16_font.png"), ("zoom_plus", "16x16_Zoom_Plus.png"), ("zoom_minus", "16x16_Zoom_Minus.png"),
    ("mirror_x", "16x16_mirror_x.png"), ("mirror_y", "16x16_mirror_y.png"), ("symbol", "16x16_Symbol.png"),
    ("url", "16x16_url.png"), ("import", "16x16_Import.png"), ("insert_col", "16x16_insert_col.png"),
    ("insert_row", "16x16_insert_row.png"), ("add_row", "16x16_add_row.png"),
    ("delete_row", "16x16_delete_row.png"), ("delete_col", "16x16_delete_col.png"),
    ("clear_content", "16x16_clear_content.png"), ("background", "16x16_background.png"),
    ("up", "16x16_up.png"), ("down", "16x16_Down.png"), ("duplicate", "16x16_duplicate.png"),
    ("zoom_all", "16x16_Zoom_All.png"), ("zoom_selection", "16x16_Zoom_Selection.png"),
    ("print", "16x16_print.png"),
]


def pictures():
    """Every file of the skin: (file name, canvas)."""
    out = [("22x22_ClickImage.png", click("image")), ("22x22_ClickText.png", click("text")),
           ("22x22_ClickTable.png", click("table"))]
    out += [(file, icon16(name)) for name, file in ICONS16]
    out += [("button_normal.png", face((252, 252, 253), (226, 231, 238), (172, 180, 194), 0)),
            ("button_hover.png", face((242, 248, 255), (200, 220, 246), (104, 146, 210), 60)),
            ("button_pressed.png", face((190, 208, 234), (222, 232, 246), (70, 110, 180), 0)),
            ("button_shine.png", shine())]
    out += [("TextButton.png", large("text")), ("TableButton.png", large("table")),
            ("imagebutton.png", large("image")), ("BackgroundButton.png", large("background")),
            ("ShapeButton.png", large("shape")), ("capture.png", large("capture"))]
    left = scroll_hint_left()
    top = turned(left)
    out += [("arrows_left.png", left), ("arrows_right.png", mirrored(left)), ("arrows_top.png", top),
            ("arrows_bottom.png", turned(turned(top)))]
    return out


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data", "skins",
                                                             "graphics")
    os.makedirs(out, exist_ok=True)
    made = pictures()
    assert len(made) == 72 and len({name for name, _ in made}) == 72
    for name, canvas in made:
        write_png(os.path.join(out, name), canvas)


if __name__ == "__main__":
    main()
