#!/bin/sh
# Makes the GIF fixtures of the LZW tests with ImageMagick and writes, for each,
# the palette indices that Pillow reads from it (one byte per pixel, row by row).
# Run once by hand; the tests read the committed files and need neither tool.
# Needs: imagemagick, python3-pil.
set -e
cd "$(dirname "$0")"
convert -size 16x12 xc:red -fill blue -draw "rectangle 2,2 9,7" -fill lime -draw "line 0,11 15,0" \
    -fill yellow -draw "point 15,11" -colors 4 +dither four.gif
convert -size 7x5 pattern:checkerboard -monochrome -fill red -opaque black two.gif
convert -seed 3 -size 40x30 xc: +noise Random -colors 16 +dither noise16.gif
convert -seed 7 -size 96x80 plasma:fractal +dither -colors 256 plasma.gif
convert -seed 11 -size 90x80 xc: +noise Random +dither -colors 200 noise.gif
python3 - <<'PY'
from PIL import Image
for name in ("four", "two", "noise16", "plasma", "noise"):
    image = Image.open(name + ".gif")
    assert image.mode == "P", (name, image.mode)
    with open(name + ".indices", "wb") as out:
        out.write(bytes(image.getdata()))
PY
