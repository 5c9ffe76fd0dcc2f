#!/usr/bin/env python3
"""Writes the inputs of tests/fuzz/regressions/ that this script owns: the
reproducers of reader faults and a small valid seed per harness. The output is
committed; run it again after changing it:

    tests/fuzz/make_regressions.py tests/fuzz/regressions

Needs cjpeg (libjpeg-turbo-progs) for the JPEG pictures. Other files in the
folders (inputs kept by hand or by a fuzzer run) are left alone. The file
builders are in regression_builders.py, the BMP forms in regression_bmps.py.
"""
import os
import struct
import sys
import zlib

from regression_bmps import bmp_forms, wx_overrun_bmps
from regression_builders import (JNG, MNG, PNG, be16, be32, bmp, chunk, gif, gif_frame, gif_sub_blocks, grey, ihdr, jpeg,
                                 jpeg_claiming, jpeg_of_empty_scans, le16, loop, magnification, mhdr, paletted_bmp, png,
                                 lzw, png_huge_chunk, project_with_text_picture, project_with_texts, rows, solid_gif_codes,
                                 solid_gif_picture, tiff, tiff_of_one_strip, tiff_of_strips, with_bad_crc, zip_of)


def images():
    files = {}
    # An MNG frame of 2 x 2 around a picture of 65537 x 16384 with its first
    # row: libmng's 32-bit picture size wraps to 64 KiB.
    files['mng-embedded-65537x16384.png'] = (
        MNG + mhdr(2, 2) + ihdr(65537, 16384) + rows(65537, 1, 4) + chunk(b'IEND') + chunk(b'MEND'))
    # Pictures of 1 GB and (wrapped) 2.1 GB behind a frame of 2 x 2.
    files['mng-embedded-16000x16000.png'] = (
        MNG + mhdr(2, 2) + ihdr(16000, 16000) + chunk(b'IEND') + chunk(b'MEND'))
    files['mng-embedded-40000x40000.mng'] = (
        MNG + mhdr(2, 2) + ihdr(40000, 40000) + chunk(b'IEND') + chunk(b'MEND'))
    # 16 bits a sample: 63 million pixels at 6 bytes each.
    files['png-16bit-7x9043975.png'] = PNG + ihdr(7, 9043975, 16, 2) + chunk(b'IEND')
    files['jng-20000x20000.jng'] = (
        JNG + chunk(b'JHDR', be32(20000) + be32(20000) + bytes([10, 8, 8, 0, 0, 0, 0, 0])) + chunk(b'IEND'))
    # A 4 x 4 picture magnified 65535 times each way.
    magn = be16(1) + be16(1) + bytes([1]) + be16(65535) * 6 + bytes([1])
    files['mng-magnified.mng'] = (
        MNG + mhdr(4, 4) + chunk(b'DEFI', be16(1)) + ihdr(4, 4, 8, 0) + rows(4, 4, 1) + chunk(b'IEND') +
        chunk(b'MAGN', magn) + chunk(b'SHOW', be16(1) + be16(1)) + chunk(b'MEND'))
    # One picture of 16 MiB cloned twenty times.
    clones = b''.join(chunk(b'CLON', be16(1) + be16(n) + bytes([0])) for n in range(2, 22))
    files['mng-cloned-twenty-times.mng'] = (
        MNG + mhdr(16, 16) + chunk(b'DEFI', be16(1) + bytes([1])) + ihdr(4096, 4096, 8, 0) + rows(4096, 4096, 1) +
        chunk(b'IEND') + clones + chunk(b'MEND'))
    files['jpeg-stray-byte-20000x20000.jpg'] = jpeg_claiming(20000, 20000)
    # libpng's own test files: a chunk declaring 1 GiB with four bytes of it.
    files['png-huge-text-chunk.png'] = png_huge_chunk(b'tEXt')
    files['png-huge-itxt-chunk.png'] = png_huge_chunk(b'iTXt')
    # A 1 x 512 picture magnified 65535 times down: 33.5 million rows.
    files['mng-magnified-rows.mng'] = (
        MNG + mhdr(512, 512) + magnification(0, 0, 0, 1, 65535, 1, 1, 65535, 65535, 2) + grey(1, 512) + chunk(b'MEND'))
    # libmng sizes the height with the left factor and writes the rows of the
    # bottom one.
    files['mng-magnified-past-buffer.mng'] = (
        MNG + mhdr(512, 512) + magnification(0, 0, 0, 1, 2, 1, 1, 2, 65535, 1) + grey(1, 512) + chunk(b'MEND'))
    # Loops libmng goes round without end: nothing in it, and pictures
    # without delay.
    files['mng-empty-loop.mng'] = MNG + mhdr(512, 512) + loop(0x7fffffff) + chunk(b'ENDL', b'\0') + chunk(b'MEND')
    files['mng-frames-without-delay.mng'] = (
        MNG + mhdr(64, 64) + chunk(b'FRAM', bytes([1, 0, 2, 0, 0, 0]) + be32(0)) + loop(0x7fffffff) + grey(64, 64) +
        chunk(b'ENDL', b'\0') + chunk(b'MEND'))
    # Repeats libmng goes round without calling back: frames without delay
    # that draw nothing, frames of mode 1 with a delay but no layer, a delta
    # that changes nothing in a hidden picture, and frames that a LOOP of no
    # iterations leaves skipping.
    endless = loop(0x7fffffff)
    endl = chunk(b'ENDL', b'\0')
    files['mng-frames-clipping-everything.mng'] = (
        MNG + mhdr(64, 64) + chunk(b'FRAM', bytes([1, 0, 2, 0, 2, 0]) + be32(0) + bytes(17)) + endless +
        chunk(b'FRAM') + endl + chunk(b'MEND'))
    files['mng-frames-without-layers.mng'] = (
        MNG + mhdr(64, 64) + endless + chunk(b'FRAM', bytes([1, 0, 2, 0, 0, 0]) + be32(10)) + endl + chunk(b'MEND'))
    files['mng-delta-changing-nothing.mng'] = (
        MNG + mhdr(64, 64) + chunk(b'DEFI', be16(1) + bytes([1, 1]) + be32(0) + be32(0)) + grey(8, 8) + endless +
        chunk(b'DHDR', be16(1) + bytes([1, 7])) + chunk(b'IEND') + endl + chunk(b'MEND'))
    files['mng-frames-left-skipping.mng'] = (
        MNG + mhdr(64, 64) + chunk(b'LOOP', b'\1' + be32(0x7fffffff)) + chunk(b'LOOP', b'\2' + be32(0)) +
        chunk(b'FRAM', bytes([2, 0, 2, 0, 0, 0]) + be32(10)) + chunk(b'ENDL', b'\1') + chunk(b'MEND'))
    # Ids libmng counts in 16 bits without end, and a MOVE over 65534 ids in
    # every round of a hidden picture.
    files['mng-move-to-65535.mng'] = (
        MNG + mhdr(64, 64) + chunk(b'MOVE', be16(1) + be16(65535) + bytes(9)) + chunk(b'MEND'))
    files['mng-show-to-32767.mng'] = MNG + mhdr(64, 64) + chunk(b'SHOW', be16(1) + be16(32767)) + chunk(b'MEND')
    files['mng-moves-in-picture-loop.mng'] = (
        MNG + mhdr(64, 64) + endless + chunk(b'DEFI', be16(1) + bytes([1, 1]) + be32(0) + be32(0)) + grey(1, 1) +
        chunk(b'MOVE', be16(0) + be16(65534) + bytes(9)) + endl + chunk(b'MEND'))
    # LOOP/ENDL pairs that a walk through the open LOOPs at each ENDL took
    # quadratic time over (here only 1,000 of them): each two leave a LOOP
    # open and end one whose second ENDL finds none.
    pairs = chunk(b'LOOP', b'\1' + be32(1)) + chunk(b'LOOP', b'\2' + be32(1)) + chunk(b'ENDL', b'\2') * 2
    files['mng-loop-endl-pairs.mng'] = MNG + mhdr(64, 64) + pairs * 500 + chunk(b'MEND')
    # ENDLs that libmng matches with the one LOOP at the start, each looking
    # back through every chunk before it.
    files['mng-endls-looking-back.mng'] = (
        MNG + mhdr(64, 64) + chunk(b'BACK', be16(1) + be16(2) + be16(3)) + loop(1) + grey(8, 8) +
        chunk(b'ENDL', b'\0') * 12000 + chunk(b'MEND'))
    # A frame 0 pixels wide and 60 million rows high: libmng walks its rows
    # for every background layer.
    files['mng-frame-0-wide.mng'] = (
        MNG + mhdr(0, 60000000) + chunk(b'FRAM', bytes([4, 0, 2, 0, 0, 0]) + be32(10)) + endless +
        chunk(b'FRAM') + endl + chunk(b'MEND'))
    # Seeds.
    files['seed-sprite.mng'] = (
        MNG + mhdr(64, 64) + chunk(b'FRAM', bytes([3, 0, 2, 0, 0, 0]) + be32(10)) +
        chunk(b'DEFI', be16(1) + bytes([0, 1]) + be32(0) + be32(0)) + grey(8, 8) + loop(200) +
        chunk(b'MOVE', be16(1) + be16(1) + bytes([1]) + be32(1) + be32(0)) +
        chunk(b'SHOW', be16(1) + be16(1) + bytes([0])) + endl + chunk(b'MEND'))
    files['seed-2x2.png'] = png(2, 2)
    frames = b''.join(ihdr(3, 2) + rows(3, 2, 4, 40 * n) + chunk(b'IEND') for n in range(1, 3))
    files['seed-two-frames.mng'] = MNG + mhdr(3, 2) + chunk(b'FRAM', bytes([1])) + frames + chunk(b'MEND')
    files['seed-4x3.jpg'] = jpeg(4, 3)
    files['seed-2x1.gif'] = (b'GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00'
                             b'\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00;')
    files['seed-2x1.tga'] = (b'\x00\x00\x02' + b'\x00' * 9 + struct.pack('<HH', 2, 1) + b'\x18\x20' +
                             b'\x10\x20\x30\x40\x50\x60')
    return files


def pictures():
    """Files picked or downloaded as pictures: 20 bytes that are no picture
    (the first, a TGA header, ends the program in wxWidgets' TGA handler when
    every handler is tried), headers declaring gigabytes, and a seed of each
    kind taken."""
    tga = bytearray(20)
    tga[1], tga[2], tga[7], tga[12], tga[14], tga[16] = 1, 2, 24, 1, 1, 32
    files = {
        'tga-header-20-bytes.png': bytes(tga),
        'zeros-20-bytes.jpg': bytes(20),
        'png-start-20-bytes.png': PNG + be32(13) + b'IHDR' + be32(1),
        'gif-start-20-bytes.gif': gif(1, 1, b'')[:19] + b',',
        'bmp-start-20-bytes.bmp': bmp(1, 1)[:20],
        'tiff-start-20-bytes.tif': tiff(1, 1)[:20],
    }
    sized = bytearray(jpeg(16, 16))
    sof = sized.find(b'\xff\xc0')
    sized[sof + 5:sof + 9] = be16(20000) + be16(20000)
    files['jpeg-20000x20000.jpg'] = bytes(sized)
    files['gif-16384x16384.gif'] = gif(16384, 16384, gif_frame(16384, 16384))
    files['png-20000x20000.png'] = PNG + ihdr(20000, 20000) + chunk(b'IEND')
    files['bmp-20000x20000.bmp'] = bmp(20000, 20000)
    files['tiff-20000x20000.tif'] = tiff(20000, 20000)
    # Seeds.
    files['seed-2x2.png'] = png(2, 2)
    files['seed-4x3.jpg'] = jpeg(4, 3)
    files['seed-2x1.gif'] = (b'GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00'
                             b'\x02\x00\x01\x00\x00\x02\x02\x44\x0a\x00;')
    files['seed-2x2.bmp'] = bmp(2, 2, (b'\x10\x20\x30' * 2 + b'\x00\x00') * 2)
    files['seed-2x2.tif'] = tiff(2, 2, b'\x10\x20\x30' * 4)
    return files


def costly_decodes():
    """Pictures within the pixel limit whose decoders took minutes or most of
    a gigabyte: 1,000 scans without data over 4096 x 4096 (10 KB; libjpeg
    walks every block in each), progressive JPEGs of 8192 x 8192 (384 MiB of
    coefficients, 512 MiB for CMYK) and 16-bit RGBA samples of 8192 x 8192 in
    one deflate strip (libtiff's strip of 512 MiB; its data may be short)."""
    return {
        'jpeg-1000-empty-scans-4096x4096.jpg': jpeg_of_empty_scans(4096, 4096, 3, True, 1000),
        'jpeg-progressive-8192x8192.jpg': jpeg_of_empty_scans(8192, 8192, 3, True),
        'jpeg-progressive-cmyk-8192x8192.jpg': jpeg_of_empty_scans(8192, 8192, 4, True),
        'tiff-16bit-rgba-one-deflate-strip-8192x8192.tif': tiff_of_one_strip(
            8192, 8192, 4, 16, zlib.compress(bytes(1 << 22), 9)),
    }


def designs():
    """The same pictures as the thumbnails of projects, templates and themes
    and as a picture on the clipboard."""
    files = {'project': {}, 'template': {}, 'theme': {}, 'clipboard': {}}
    files['project']['png-huge-text-chunk.slvprj'] = zip_of([
        ('image1.png', png_huge_chunk(b'tEXt')),
        ('project.xml', b'<?xml version="1.0" encoding="utf-8"?>\n<project version="3"><content title="T">'
                        b'<items><audio title="one"><attachment-thumb name="image1.png"/></audio></items>'
                        b'</content></project>\n')])
    # The project of 663 bytes whose picture took seconds: 1,000 scans over
    # 8192 x 8192.
    for stem, picture in (('jpeg-stray-byte-20000x20000', jpeg_claiming(20000, 20000)), ('seed', jpeg(8, 6)),
                          ('jpeg-1000-empty-scans-8192x8192', jpeg_of_empty_scans(8192, 8192, 3, True, 1000))):
        files['project'][stem + '.slvprj'] = zip_of([
            ('image1.jpg', picture),
            ('project.xml', b'<?xml version="1.0" encoding="utf-8"?>\n<project version="3"><content title="T">'
                            b'<items><audio title="one"><attachment-thumb name="image1.jpg"/></audio></items>'
                            b'</content></project>\n')])
        files['template'][stem + '.slvtpl'] = zip_of([
            ('image1.jpg', picture),
            ('template.xml', b'<?xml version="1.0" encoding="utf-8"?>\n<template>'
                             b'<attachment-thumbnail name="image1.jpg"/></template>\n')])
        files['theme'][stem + '.slvtheme'] = zip_of([
            ('image1.jpg', picture),
            ('theme.xml', b'<?xml version="1.0" encoding="utf-8"?>\n<theme>'
                          b'<attachment-thumbnail name="image1.jpg"/></theme>\n')])
        files['clipboard'][stem + '.zip'] = zip_of([
            ('image0.jpg', picture),
            ('graphic-document.xml', b'<?xml version="1.0" encoding="UTF-8"?>\n<project version="1">'
                                     b'<image><attachment-bitmap name="image0.jpg"/></image></project>\n')],
            stored=('image0.jpg', 'graphic-document.xml'))
    return files


def text_pictures():
    """Projects whose text holds a picture under a type number of the file:
    20 bytes that end the program in wxWidgets' TGA handler, a JPEG header of
    20000 x 20000, a GIF whose pictures after a first one of 1 x 1 take 96
    MiB, and a seed."""
    tga = bytearray(20)
    tga[1], tga[2], tga[7], tga[12], tga[14], tga[16] = 1, 2, 24, 1, 1, 32
    later = gif(4096, 4096, solid_gif_picture(1, 1) + solid_gif_picture(4096, 4096) * 6)
    return {
        'text-tga-header-as-tga.slvprj': project_with_text_picture(29, bytes(tga)),
        'text-tga-header-as-any.slvprj': project_with_text_picture(50, bytes(tga)),
        'text-jpeg-20000x20000.slvprj': project_with_text_picture(17, jpeg_claiming(20000, 20000)),
        'text-gif-later-pictures-4096x4096.slvprj': project_with_text_picture(13, later),
        'text-seed.slvprj': project_with_text_picture(15, png(2, 2)),
    }


def codes_and_tables():
    """Pictures whose codes or colour tables wxWidgets' handlers take wrongly:
    GIFs of 23 to 42 bytes whose first picture has no code size, one of 12,
    or data that end early (the decoder reads a sub-block length of -1, or
    past its tables); a GIF whose first picture's codes end before its
    sub-blocks, the next of 44 bytes read as a picture of 8192 x 8192; a GIF
    of 39 bytes whose first picture of 51458 x 1284 has no data; BMPs
    whose pixels take colours past the table the header declares, or whose
    runs go past the picture's rows. As pictures, as images of the HTML view,
    and in a project's text. An MNG of 151 bytes that decodes a picture of
    4,259,848 x 8 in each of 2^24 - 1 rounds, one whose five pictures of
    4096 x 4096 each show on a frame of 64 x 64, and one whose still libmng
    drew into after the loader had handed its canvas over."""
    screen = b'GIF89a' + le16(3) + le16(2) + b'\x81\x00\x00' + bytes(range(12))
    bare = b'GIF89a' + le16(3) + le16(2) + b'\x00\x00\x00'
    descriptor = b',' + le16(0) + le16(0) + le16(3) + le16(2) + b'\x00'
    hidden = solid_gif_codes(8192 * 8192)
    inner = le16(0) + le16(0) + le16(8192) + le16(8192) + b'\x00\x02' + bytes([33]) + hidden[:33]
    gifs = {
        'gif-no-code-size-23-bytes.gif': bare + descriptor,
        'gif-code-size-12.gif': screen + descriptor + b'\x0c\x02\x44\x01\x00;',
        'gif-data-end-early.gif': screen + descriptor + b'\x02\x05\x44',
        'gif-data-end-after-code-size.gif': screen + descriptor + b'\x02',
        'gif-picture-in-first-pictures-data-8192x8192.gif': (
            b'GIF89a' + le16(8192) + le16(8192) + b'\x80\x00\x00' + b'\x00\x00\x00\xff\xff\xff' +
            b',' + le16(0) + le16(0) + le16(1) + le16(1) + b'\x00\x02\x02\x4c\x01' + bytes([len(inner)]) + inner +
            gif_sub_blocks(hidden[33:]) + b';'),
    }
    rows = bytes(range(256))
    bmps = {
        'bmp-8-bits-1-colour.bmp': paletted_bmp(16, 16, 8, [0x102030], rows),
        'bmp-runs-of-8-bits-past-rows.bmp': paletted_bmp(
            1, 1, 8, [0x102030] * 256, b'\x00\xff' + b'\x07' * 256 + b'\x00\x02\x00\xc8\x09\x05\x00\x01', 1),
        'bmp-runs-of-4-bits-past-rows.bmp': paletted_bmp(
            1, 1, 4, [0x102030] * 16, b'\x00\xff' + b'\x77' * 128 + b'\x00\x01', 2),
    }
    endl = chunk(b'ENDL', b'\0')
    thin = (ihdr(4259848, 8, 1, 0) + chunk(b'IDAT', zlib.compress(b'\0' * 4)) + chunk(b'IEND'))
    def palette_picture(colours, square):
        rows = b''
        for y in range(30):
            row = bytearray(6)
            for x in range(5, 21):
                if square and 5 <= y <= 20:
                    row[1 + x // 8] |= 0x80 >> (x % 8)
            rows += bytes(row)
        return ihdr(40, 30, 1, 3) + chunk(b'PLTE', colours) + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND')

    mngs = {
        'mng-loop-picture-4259848x8.mng': MNG + mhdr(64, 64) + loop((1 << 24) - 1) + thin + endl + chunk(b'MEND'),
        # Sides of 2^32 - 1 and nearly so, whose product overflowed a count.
        'mng-sides-of-2-to-the-32.mng': (
            MNG + chunk(b'MHDR', be32(0xffffffff) + be32(0xffffff01) + be32(1000) + be32(0) * 4) +
            ihdr(0xffffffff, 0xffffff01, 1, 0) + chunk(b'IEND') + chunk(b'MEND')),
        # ImageMagick's two pictures that a TERM repeats, at 1000 ticks a
        # second: libmng drew into the still's canvas after it was handed over.
        'mng-still-after-handover.mng': (
            MNG + chunk(b'MHDR', be32(40) + be32(30) + be32(1000) + be32(0) * 4) +
            chunk(b'TERM', b'\x03\x00' + be32(1) + be32(0x7fffffff)) +
            palette_picture(b'\xff\x00\x00\x00\x00\xff', True) + palette_picture(b'\x00\x80\x00', False) +
            chunk(b'MEND')),
        'mng-five-pictures-4096x4096.mng': (
            MNG + mhdr(64, 64) + (ihdr(4096, 4096, 1, 0) + chunk(b'IDAT', zlib.compress(b'\0' * 4)) +
                                  chunk(b'IEND')) * 5 + chunk(b'MEND')),
    }
    pictures_of = dict(gifs)
    pictures_of.update(bmps)
    # The fuzzer's GIF of 39 bytes: a picture of 51458 x 1284 on a screen of
    # 3 x 2 whose data end at its code size, every pixel of it to be filled.
    pictures_of['gif-picture-51458x1284-without-data-39-bytes.gif'] = bytes.fromhex(
        '4749463839610300020081983f00000102c904052406073008090a0b2c3f00000102c904050002')
    images_of = dict(gifs)
    images_of.update(mngs)
    texts = {
        'text-gif-code-size-12.slvprj': project_with_text_picture(13, gifs['gif-code-size-12.gif']),
        'text-gif-data-end-early.slvprj': project_with_text_picture(13, gifs['gif-data-end-early.gif']),
        'text-bmp-8-bits-1-colour.slvprj': project_with_text_picture(1, bmps['bmp-8-bits-1-colour.bmp']),
        'text-bmp-runs-of-8-bits-past-rows.slvprj': project_with_text_picture(
            1, bmps['bmp-runs-of-8-bits-past-rows.bmp']),
    }
    return {'picture': pictures_of, 'image': images_of, 'project': texts}


def project_with_picture(name, picture):
    """A disc project whose label holds an image element of the picture,
    stored under the entry name given."""
    xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<project version="2"><content title="T"><items/></content>'
           '<formats><format id="fuzz.disc" name="Disc" media-type="paper"><sheet orientation="Portrait" '
           'wx-format="3" width="210" height="297"><item type="disc" top-distance="0" left-distance="0" width="120" '
           'height="120" inner-diameter="41" background-overlap="0"/></sheet></format></formats>'
           '<disc format="fuzz.disc"><disc><graphic-document version="1"><content-box x="0" y="0" width="120" '
           'height="120"/><image name="holiday.bmp" rotation="0" visible="true"><center x="60" y="60"/>'
           '<size width="80" height="80"/><attachment-bitmap name="%s"/></image></graphic-document></disc></disc>'
           '</project>\n' % name)
    return zip_of([(name, picture), ('project.xml', xml.encode('ascii'))])


def bmp_regressions():
    """The BMP forms as pictures; the BMPs whose runs wxWidgets wrote past its
    buffer as pictures, as a rich text's pictures and as the picture of a
    project (File > Open ended the program)."""
    pictures = bmp_forms()
    projects = {}
    for name, bmp in wx_overrun_bmps().items():
        pictures['bmp-%s.bmp' % name] = bmp
        projects['bmp-%s.slvprj' % name] = project_with_picture('image0.bmp', bmp)
        projects['text-bmp-%s.slvprj' % name] = project_with_text_picture(1, bmp)
    return {'picture': pictures, 'project': projects}


def tables():
    def entry(start, flags=0):
        return be32(start) + bytes([flags])
    files = {}
    # A track starting at frame -2^31.
    files['frame-int-min.toc'] = bytes([1, 1]) + entry(0x80000000) + entry(0)
    files['leadout-int-max.toc'] = bytes([1, 2]) + entry(0) + entry(1000) + entry(0x7fffffff)
    packs = b''
    for n, (track, text) in enumerate(((0, b'Album\x00One\x00Two'), (2, b'\x00Three\x00'))):
        packs += bytes([0x80, track, n, 0]) + text.ljust(12, b'\x00') + b'\x00\x00'
    cdtext = be16(len(packs) + 2) + b'\x00\x00' + packs
    files['seed-three-tracks.toc'] = bytes([1, 3]) + entry(0) + entry(15000) + entry(30000) + entry(45000) + cdtext
    return files


def stores():
    return {
        # Names made of "__L__" alone unescape to nothing.
        'name-made-of-escapes.xml': b'<?xml version="1.0"?>\n<value-store __L__="x" Version="2.1">'
                                    b'<__L__ inner="1"/><sub __L____L__="y" a="b"/></value-store>\n',
        # Names the store does not write itself, each listed under a name that
        # must find it.
        'names-written-elsewhere.xml': b'<value-store a__L__b="1" __L__x="2" a__95__b="3" __L____32__1="4">'
                                       b'<a__L__b/><a__95____95__b/></value-store>\n',
        # A document type whose quote TinyXML ends at the node's first '>':
        # written back with a '[' in a value, the file must read again.
        'document-type-open-quote.xml': b'<!DOCTYPE">\n<value-store a="1" />\n',
        'seed.xml': b'<?xml version="1.0"?>\n<value-store Version="2.1" __L__1st__32__run="true">'
                    b'<Channel__32__7 count="3" ratio="0.333333"/></value-store>\n',
    }


def archives():
    script = b'#!/bin/sh\necho installed\n'
    files = {}
    # A file 2100 folders deep (a path of more than 4095 bytes), then an entry
    # whose data do not fit their CRC.
    deep = 'a/' * 2100 + 'f'
    files['nested-2100-bad-crc.zip'] = with_bad_crc(
        zip_of([(deep, b'deep'), ('bad.txt', b'CORRUPTME')], stored=('bad.txt',)), b'CORRUPTME')
    # Within the depth bound, but the path is still longer than 4095 bytes.
    long_path = '/'.join(('d%02d' % n) + 'x' * 197 for n in range(40)) + '/f'
    files['long-names-bad-crc.zip'] = with_bad_crc(
        zip_of([(long_path, b'long'), ('bad.txt', b'CORRUPTME')], stored=('bad.txt',)), b'CORRUPTME')
    files['seed.zip'] = zip_of([('run.sh', script), ('sub/', b''), ('sub/readme.txt', b'read me')])
    return files


def messages():
    info = (b'<info num="%d" url="http://x/%d"><description><html><body>News %d</body></html>'
            b'</description></info>')
    head = b'<?xml version="1.0" encoding="UTF-8"?>\n<messagelist>'
    return {
        'zero-byte.xml': head + info % (1, 1, 1) + b'\x00' + info % (2, 2, 2) + b'</messagelist>',
        'seed.xml': head + info % (1, 1, 1) + b'</messagelist>',
    }


def expanding_xml(root, child):
    """A document type whose entities grow tenfold per level, the last one
    (6.4 MB, just below where expat gives up) named in an attribute value: a
    few hundred bytes that cost a reader under wxXmlDocument over 100 MiB."""
    text = '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE %s [\n' % root
    text += ' <!ENTITY e0 "%s">\n' % ('x' * 64)
    for level in range(1, 6):
        text += ' <!ENTITY e%d "%s">\n' % (level, ('&e%d;' % (level - 1)) * 10)
    text += ']>\n<%s version="2">\n <%s title="&e5;"/>\n</%s>\n' % (root, child, root)
    return text.encode('ascii')


def entities():
    """The same document type in every file the readers take from outside."""
    name = 'entities-in-attributes'
    return {
        'project': {name + '.slvprj': zip_of([('project.xml', expanding_xml('project', 'content'))])},
        'template': {name + '.slvtpl': zip_of([('template.xml', expanding_xml('template', 'dvd-case'))])},
        'theme': {name + '.slvtheme': zip_of([('theme.xml', expanding_xml('theme', 'disc'))])},
        'clipboard': {name + '.zip': zip_of([('graphic-document.xml', expanding_xml('project', 'rectangle'))],
                                            stored=('graphic-document.xml',))},
        'valuestore': {name + '.xml': expanding_xml('value-store', 'Channel')},
        'messagelist': {name + '.xml': expanding_xml('messagelist', 'info')},
    }


def utf16_declaring_latin1(root, child):
    """The same document type behind an XML declaration in UTF-16 that names
    an 8-bit encoding expat does not know: read in 16-bit units the rest holds
    no markup, read byte by byte (as expat would after the declaration) it
    declares the entities."""
    text = expanding_xml(root, child)
    rest = text[text.index(b'?>') + 2:]
    if len(rest) % 2:
        rest += b' '
    return '<?xml version="1.0" encoding="latin1"?>'.encode('utf-16-le') + rest


def encodings():
    name = 'utf16-declaring-latin1'
    return {
        'project': {name + '.slvprj': zip_of([('project.xml', utf16_declaring_latin1('project', 'content'))])},
        'template': {name + '.slvtpl': zip_of([('template.xml', utf16_declaring_latin1('template', 'dvd-case'))])},
        'theme': {name + '.slvtheme': zip_of([('theme.xml', utf16_declaring_latin1('theme', 'disc'))])},
        'clipboard': {name + '.zip': zip_of([('graphic-document.xml', utf16_declaring_latin1('project', 'rectangle'))],
                                            stored=('graphic-document.xml',))},
    }


def long_values():
    """An attribute value and a text of 3.2 million characters each, deflated
    to a few KB: wxXmlDocument::Load takes time quadratic in their length."""
    value = b'abcdefghijklmnopqrstuvwxyz' * 123077
    return {'project': {'long-values.slvprj': zip_of([
        ('project.xml', b'<?xml version="1.0" encoding="utf-8"?>\n<project version="3"><content title="' + value +
                        b'"><note>' + value + b'</note></content></project>\n')])}}


def xml_limits():
    """XML beyond what its kind of file holds, deflated a thousandfold: a
    project, a template and the clipboard of 1,000,001 elements, a theme of
    500,001; a project whose text of 20,000 elements (within what a text
    holds), named 51 times, goes beyond what a project holds in all."""
    def elements(root, count):
        return b'<' + root + b'>' + b'<a/>' * count + b'</' + root + b'>'
    text = b'<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0">' + b'<a/>' * 20000 + b'</richtext>'
    return {
        'project': {
            'nodes-beyond-1000000.slvprj': zip_of([('project.xml', elements(b'project', 1000000))]),
            'texts-beyond-1000000-in-all.slvprj': project_with_texts([text], ['text0.xml'] * 51),
        },
        'template': {'nodes-beyond-1000000.slvtpl': zip_of([('template.xml', elements(b'template', 1000000))])},
        'theme': {'nodes-beyond-500000.slvtheme': zip_of([('theme.xml', elements(b'theme', 500000))])},
        'clipboard': {'nodes-beyond-1000000.zip': zip_of([('graphic-document.xml', elements(b'project', 1000000))],
                                                         stored=())},
    }


def wide_encodings():
    """Files declaring encodings whose NUL is wider than a byte: their table
    was read past a 2-byte buffer. And a project in UTF-16 whose text starts
    with 1,100 blanks, which expat hands over in pieces of 1 KiB."""
    files = {'project': {}, 'template': {}, 'theme': {}, 'clipboard': {}}
    for encoding in ('UCS-2', 'UCS-4', 'UTF-32BE', 'UTF16'):
        stem = 'encoding-' + encoding.lower()
        head = ('<?xml version="1.0" encoding="%s"?>\n' % encoding).encode('ascii')
        files['project'][stem + '.slvprj'] = zip_of([
            ('project.xml', head + b'<project version="2"><content title="T\xe9"><items/></content></project>\n')])
        files['template'][stem + '.slvtpl'] = zip_of([('template.xml', head + b'<template version="2"/>\n')])
        files['theme'][stem + '.slvtheme'] = zip_of([('theme.xml', head + b'<theme version="2"/>\n')])
        files['clipboard'][stem + '.zip'] = zip_of([('graphic-document.xml', head + b'<project/>\n')], stored=())
    xml = ('<?xml version="1.0" encoding="UTF-16"?>\n<project version="2"><content title="T"><items/></content>'
           '<note>' + ' ' * 1100 + 'x</note></project>\n')
    files['project']['utf16-white-space.slvprj'] = zip_of([('project.xml', xml.encode('utf-16'))])
    return files


def text_picture_data():
    """Picture data in a text that are no pairs of hex digits: wxWidgets'
    reader asserted."""
    return {
        'text-picture-not-hex.slvprj': project_with_text_picture(15, b'', 'zz'),
        'text-picture-odd-hex.slvprj': project_with_text_picture(15, b'', '89504E470'),
    }


def xml_texts():
    """XML text for LoadXml against wxXmlDocument::Load: a seed in UTF-8,
    UTF-16 both ways, ISO-8859-1 (converted by expat) and windows-1252
    (converted by the unknown-encoding handler); texts starting with more
    than 1 KiB of white space, which expat hands over in pieces of 1 KiB
    when it converts them; encodings whose NUL is wider than a byte."""
    body = ('<!-- seed -->\n<r a="1" b=\'x &amp; y\'>\n  <t>text &#233; \xe9</t>\n  <![CDATA[ <c> ]]>'
            '<?p data?>\n  <e/>  <f> </f>\n</r>\n')
    def declared(encoding, text):
        return '<?xml version="1.0" encoding="%s"?>\n%s' % (encoding, text)
    white = '<r><t>' + ' ' * 1100 + 'x</t><u>' + ' \t' * 1100 + 'y\n</u></r>\n'
    files = {
        'seed-utf-8.xml': declared('UTF-8', body).encode('utf-8'),
        'seed-utf-16le.xml': declared('UTF-16', body).encode('utf-16-le'),
        'seed-utf-16be-with-mark.xml': b'\xfe\xff' + declared('UTF-16', body).encode('utf-16-be'),
        'seed-iso-8859-1.xml': declared('ISO-8859-1', body).encode('latin-1'),
        'seed-windows-1252.xml': declared('windows-1252', body).encode('latin-1'),
        'white-space-utf-16.xml': declared('UTF-16', white).encode('utf-16'),
        'white-space-iso-8859-1.xml': declared('ISO-8859-1', white).encode('latin-1'),
        'white-space-windows-1252.xml': declared('windows-1252', white).encode('latin-1'),
    }
    for encoding in ('UCS-2', 'UCS-4', 'UTF-32BE', 'UTF16'):
        files['encoding-%s.xml' % encoding.lower()] = declared(encoding, body).encode('latin-1')
    return files


def damaged_after_rows():
    """PNGs and JPEGs damaged after their last row (the end chunk's checksum,
    zlib's sum of the data, an unknown critical chunk or a chunk of a wrong
    checksum after the data, a second scan or a marker libjpeg refuses after a
    JPEG's only scan): a part or a level read without reaching the end of the
    data showed them, the whole decode refused them. As pictures, and as the
    pictures of projects saved and opened again."""
    width, height = 40, 30
    lines = b''.join(b'\x00' + b''.join(bytes([(x * 7 + y) & 255, (y * 5) & 255, ((x ^ y) * 3) & 255, (x + y) * 4 & 255])
                                         for x in range(width)) for y in range(height))
    data = zlib.compress(lines, 9)
    spoilt = data[:-1] + bytes([data[-1] ^ 0x5a])
    head = PNG + ihdr(width, height)
    end = chunk(b'IEND')
    photo = jpeg(width, height)
    scan = photo.find(b'\xff\xda')
    scan_header = photo[scan:scan + 2 + (photo[scan + 2] << 8 | photo[scan + 3])]
    pictures_of = {
        'png-end-chunk-checksum-wrong.png': head + chunk(b'IDAT', data) + end[:-1] + bytes([end[-1] ^ 0x33]),
        'png-data-sum-wrong.png': head + chunk(b'IDAT', spoilt) + end,
        'png-unknown-critical-chunk-after-data.png': head + chunk(b'IDAT', data) + chunk(b'QUUX', b'x') + end,
        'png-chunk-checksum-wrong-after-data.png': head + chunk(b'IDAT', data) + chunk(b'IDAT', b'no data')[:-4] +
                                                   b'BAD!' + end,
        'jpeg-second-scan.jpg': photo[:-2] + scan_header + b'\x12\x34' + photo[-2:],
        'jpeg-refused-marker-after-scan.jpg': photo[:-2] + b'\xff\xc8\x00\x04\x00\x00' + photo[-2:],
    }
    projects = {'damaged-after-rows-%s.slvprj' % name.rsplit('.', 1)[0]:
                project_with_picture('image0.' + name.rsplit('.', 1)[1], picture)
                for name, picture in pictures_of.items()}
    return {'picture': pictures_of, 'project': projects}


def damaged_in_rows():
    """A TIFF whose last LZW strip is one byte short of its count: the whole
    decode showed it, every level refused it. A GIF of a table kept full
    without a clear code, as GIF allows, its codes cut short: every level
    showed it, the whole decode refused it. As pictures, and as the pictures
    of projects' texts (a project keeps other pictures of these kinds as PNG)."""
    width, height, rows_per_strip = 48, 32, 8
    samples = bytes(v for y in range(height) for x in range(width)
                    for v in ((x * 5 + y * 3) & 255, (y * 8) & 255, ((x ^ y) * 7) & 255))
    line = 3 * width * rows_per_strip
    strips = [lzw(samples[at:at + line], 8, tiff=True) for at in range(0, len(samples), line)]
    side_x, side_y = 96, 64
    state = 12345
    indices = []
    for _ in range(side_x * side_y):
        state = (state * 1103515245 + 12345) & 0x7fffffff
        indices.append(state >> 16 & 255)
    codes = lzw(indices, 8, clear_when_full=False)
    table = b''.join(bytes([(n * 37) & 255, (n * 91) & 255, (n * 13) & 255]) for n in range(256))
    gif_cut = (b'GIF89a' + le16(side_x) + le16(side_y) + b'\xf7\x00\x00' + table + gif_frame(
        side_x, side_y, b'\x08' + gif_sub_blocks(codes[:len(codes) * 9 // 10])) + b';')
    pictures_of = {
        'tiff-lzw-last-strip-one-byte-short.tif': tiff_of_strips(width, height, rows_per_strip, strips)[:-1],
        'gif-full-table-kept-codes-cut.gif': gif_cut,
    }
    projects = {'text-%s.slvprj' % name.rsplit('.', 1)[0]:
                project_with_text_picture(13 if name.endswith('.gif') else 11, picture)
                for name, picture in pictures_of.items()}
    return {'picture': pictures_of, 'project': projects}


def table_of_utf8_texts():
    """A table of 13 rows and 8 columns whose cells' texts hold characters
    beyond ASCII as UTF-8 in their runs, as another writer writes them (the
    program writes references): each raised an assertion as its run was read
    a byte a character, and was kept whole. Its last cell's text declares
    ISO-8859-1, whose byte of an accented letter is no UTF-8."""
    rows, cols = 13, 8
    def text(n):
        words = 'Gr\u00fc\u00dfe \u2013 \u6771\u4eac \U0001f3b5 %d' % n
        return ('<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" '
                'xmlns="http://www.wxwidgets.org"><paragraphlayout><paragraph><text>%s</text></paragraph>'
                '</paragraphlayout></richtext>\n' % words).encode('utf-8')
    latin = ('<?xml version="1.0" encoding="ISO-8859-1"?>\n<richtext version="1.0.0.0" '
             'xmlns="http://www.wxwidgets.org"><paragraphlayout><paragraph><text>Caf\u00e9</text></paragraph>'
             '</paragraphlayout></richtext>\n').encode('latin-1')
    count = rows * cols
    texts = [text(n) for n in range(count - 1)] + [latin]
    cells = ''.join('<cell margin="1" vertical-align="top"><attachment-richtextbuffer name="cell%d.xml"/></cell>' % n
                    for n in range(count))
    table = ('<table name="" rotation="0" visible="true"><center x="60" y="60"/><size width="80" height="80"/>'
             '<rows>%s</rows><cols>%s</cols><cells>%s</cells></table>' %
             ('<row height="6"/>' * rows, '<col width="10" visible="true" name=""/>' * cols, cells))
    xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<project version="2"><content title="T"><items/></content>'
           '<formats><format id="fuzz.disc" name="Disc" media-type="paper"><sheet orientation="Portrait" '
           'wx-format="3" width="210" height="297"><item type="disc" top-distance="0" left-distance="0" width="120" '
           'height="120" inner-diameter="41" background-overlap="0"/></sheet></format></formats>'
           '<disc format="fuzz.disc"><disc><graphic-document version="1"><content-box x="0" y="0" width="120" '
           'height="120"/>' + table + '</graphic-document></disc></disc></project>\n')
    entries = [('cell%d.xml' % n, t) for n, t in enumerate(texts)]
    return {'table-of-utf-8-cell-texts.slvprj': zip_of(entries + [('project.xml', xml.encode('ascii'))])}


def later_item_type():
    """A project of a later version: its format has a place of an item type
    this version does not know, and its design a part of that type holding a
    text and a rectangle. The first save wrote the place and the part as a DVD
    case's and left the design out."""
    text = (b'<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
            b'<paragraphlayout><paragraph><text>Sleeve</text></paragraph></paragraphlayout></richtext>\n')
    xml = ('<?xml version="1.0" encoding="UTF-8"?>\n<project version="2"><content title="T"><items/></content>'
           '<formats><format id="fuzz.later" name="Later" media-type="paper"><sheet orientation="Portrait" '
           'wx-format="3" width="210" height="297"><item type="disc" top-distance="0" left-distance="0" width="120" '
           'height="120" inner-diameter="41" background-overlap="0"/><item type="disc-sleeve" top-distance="150" '
           'left-distance="0" width="125" height="125" window="round"/></sheet></format></formats>'
           '<disc format="fuzz.later"><disc><graphic-document version="1"><content-box x="0" y="0" width="120" '
           'height="120"/></graphic-document></disc><disc-sleeve spine="none"><graphic-document version="1">'
           '<content-box x="0" y="0" width="125" height="125"/><text name="" coloured="true" rotation="0" '
           'visible="true"><center x="60" y="60"/><size width="80" height="40"/><attachment-richtextbuffer '
           'name="text0.xml"/></text><rectangle name="" coloured="true" rotation="0" visible="true"><center x="16" '
           'y="22"/><size width="30" height="40"/></rectangle></graphic-document></disc-sleeve></disc></project>\n')
    return {'later-item-type.slvprj': zip_of([('text0.xml', text), ('project.xml', xml.encode('ascii'))])}


def later_designs():
    """A project, a theme and a template of a later version. The project's
    disc label holds, between its picture and a rectangle, two elements of
    kinds this version does not know (one with a picture of its own), and its
    disc sleeve, a part of an unknown item type, two designs: its outside and
    an inside with a picture and a text of their own. The later version named
    its entries otherwise than this version writes them: the inside's picture
    is "image0.png". A save lost both elements, wrote the sleeve's first design
    anew, and left the inside naming "image0.png", then the label's picture,
    and "text4.xml", then no entry. The theme and the template hold a disc
    label with such an element and such a sleeve, which they read as a DVD
    case's design."""
    def picture(value):
        return PNG + ihdr(4, 4, 8, 2) + rows(4, 4, 3, value) + chunk(b'IEND')

    def element(kind, x, y, size, inner='', more=''):
        return ('<%s name="" coloured="true" rotation="0" visible="true"%s><center x="%d" y="%d"/>'
                '<size width="%d" height="%d"/>%s</%s>' % (kind, more, x, y, size, size, inner, kind))

    def attached(kind, entry):
        return '<attachment-%s name="%s"/>' % (kind, entry)

    def design(box, elements):
        return ('<graphic-document version="1"><content-box x="0" y="0" width="%d" height="%d"/>%s'
                '</graphic-document>' % (box, box, ''.join(elements)))

    text = (b'<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
            b'<paragraphlayout><paragraph><text>Inside</text></paragraph></paragraphlayout></richtext>\n')
    qr = element('qr-code', 30, 90, 20, attached('bitmap', 'image3.png'), ' data="https://example.org/later"')
    sticker = element('sticker', 100, 100, 10, '', ' shape="star"')
    rectangle = element('rectangle', 16, 22, 30)
    sleeve = ('<disc-sleeve spine="none">%s%s<inside>%s</inside></disc-sleeve>' % (
        '%s', design(125, [element('image', 60, 60, 50, attached('bitmap', 'image2.png'))]),
        design(125, [element('image', 40, 40, 30, attached('bitmap', 'image0.png')),
                     element('text', 60, 90, 20, attached('richtextbuffer', 'text4.xml'))])))
    entries = [('image0.png', picture(0x20)), ('image1.png', picture(0x50)), ('image2.png', picture(0x90)),
               ('image3.png', picture(0xc0)), ('text4.xml', text)]
    head = '<?xml version="1.0" encoding="UTF-8"?>\n'
    project = (head + '<project version="2"><content title="T"><items/></content><formats><format '
               'id="fuzz.later-designs" name="Later designs" media-type="paper"><sheet orientation="Portrait" '
               'wx-format="3" width="210" height="297"><item type="disc" top-distance="0" left-distance="0" '
               'width="120" height="120" inner-diameter="41" background-overlap="0"/><item type="disc-sleeve" '
               'top-distance="150" left-distance="0" width="125" height="125" window="round"/></sheet></format>'
               '</formats><disc format="fuzz.later-designs"><disc>%s</disc>%s</disc></project>\n' % (
                   design(120, [element('image', 60, 60, 40, attached('bitmap', 'image1.png')), qr, rectangle,
                                sticker]), sleeve % ''))
    files = {'project': {'later-part-and-elements.slvprj': zip_of(entries + [('project.xml', project.encode())])}}
    label_format = ('<format top-distance="0" left-distance="0" width="120" height="120" inner-diameter="41" '
                    'background-overlap="0"/>')
    sleeve_format = '<format top-distance="0" left-distance="0" width="125" height="125" window="round"/>'
    for harness, root, extension in (('theme', 'theme', 'slvtheme'), ('template', 'template', 'slvtpl')):
        xml = (head + '<%s version="2"><disc>%s%s</disc>%s</%s>\n' % (
            root, label_format, design(120, [rectangle, qr]),
            sleeve % (attached('thumbnail', 'image1.png') + sleeve_format), root))
        files[harness] = {'later-part-and-elements.' + extension: zip_of(entries + [(root + '.xml', xml.encode())])}
    return files


def costly_projects():
    """Small projects that cost minutes and gigabytes within the old node
    limits: one text of one paragraph of 1 Mi and 4 Mi letters (seconds a
    paint), 990,000 empty elements in 4 KB, one attribute of 63 MiB in 65 KB,
    one text of 63 MiB named by four text elements, four texts of 63 MiB."""
    def letters(count):
        return b'a' * count

    def paragraph(count):
        return (b'<?xml version="1.0" encoding="UTF-8"?>\n<richtext version="1.0.0.0" xmlns="http://www.wxwidgets.org">'
                b'<paragraphlayout><paragraph><text>' + letters(count) + b'</text></paragraph></paragraphlayout>'
                b'</richtext>\n')

    head = b'<?xml version="1.0" encoding="UTF-8"?>\n<project version="2">'
    huge = paragraph(63 << 20)
    return {
        'paragraph-of-1Mi-letters.slvprj': project_with_texts([paragraph(1 << 20)]),
        'paragraph-of-4Mi-letters.slvprj': project_with_texts([paragraph(4 << 20)]),
        '990000-empty-elements.slvprj': zip_of([('project.xml', head + b'<content title="T">' + b'<a/>' * 990000 +
                                                 b'</content></project>\n')]),
        'attribute-of-63MiB.slvprj': zip_of([('project.xml', head + b'<content title="' + letters(63 << 20) +
                                              b'"/></project>\n')]),
        'text-of-63MiB-named-four-times.slvprj': project_with_texts([huge], ['text0.xml'] * 4),
        'four-texts-of-63MiB.slvprj': project_with_texts([huge, huge, huge, huge]),
    }


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'regressions')
    folders = {'image': images(), 'picture': pictures(), 'toc': tables(), 'valuestore': stores(), 'unpack': archives(),
               'messagelist': messages(), 'xml': xml_texts()}
    costly = costly_decodes()
    folders['picture'].update(costly)
    folders['image'].update({name: data for name, data in costly.items() if name.endswith('.jpg')})
    # libmng decodes a progressive JNG picture once for each scan.
    folders['image']['jng-1000-empty-scans-512x512.jng'] = (
        JNG + chunk(b'JHDR', be32(512) + be32(512) + bytes([10, 8, 8, 8, 0, 0, 0, 0])) +
        chunk(b'JDAT', jpeg_of_empty_scans(512, 512, 3, True, 1000)) + chunk(b'IEND'))
    folders.update(designs())
    folders['project'].update(text_pictures())
    for harness, files in entities().items():
        folders[harness].update(files)
    for harness, files in encodings().items():
        folders[harness].update(files)
    for harness, files in long_values().items():
        folders[harness].update(files)
    for harness, files in codes_and_tables().items():
        folders[harness].update(files)
    for harness, files in xml_limits().items():
        folders[harness].update(files)
    for harness, files in wide_encodings().items():
        folders[harness].update(files)
    folders['project'].update(text_picture_data())
    for harness, files in bmp_regressions().items():
        folders[harness].update(files)
    folders['project'].update(costly_projects())
    for harness, files in damaged_after_rows().items():
        folders[harness].update(files)
    for harness, files in damaged_in_rows().items():
        folders[harness].update(files)
    folders['project'].update(later_item_type())
    for harness, files in later_designs().items():
        folders[harness].update(files)
    folders['project'].update(table_of_utf8_texts())
    for harness, files in folders.items():
        os.makedirs(os.path.join(root, harness), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(root, harness, name), 'wb') as out:
                out.write(data)


if __name__ == '__main__':
    main()
