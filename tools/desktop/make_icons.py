#!/usr/bin/env python3
"""Draws the program's icon for the desktop's hicolor icon theme.

    tools/desktop/make_icons.py [output folder]

Writes <size>x<size>/ziriredo.png for every size the theme commonly holds,
with the picture of the default skin's "main.ico" (tools/skin). The output
is committed (tools/desktop/icons); the build installs it as
share/icons/hicolor/<size>x<size>/apps/ziriredo.png.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "skin"))

from make_default_skin import main_icon, write_png  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "icons")
    for size in SIZES:
        folder = os.path.join(out, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "ziriredo.png"), main_icon(size))


if __name__ == "__main__":
    main()
