#!/usr/bin/env python3
"""Writes the upkeep fixtures into the folder given: label-sheet layout files
(comma-separated, 35 columns) and a disc-printer tray file."""
import os
import struct
import sys


def line(article, product, name, extra, width, height, per_row, rows, lw, lh, left, top, px, py):
    cols = [''] * 35
    cols[0], cols[1], cols[2], cols[5] = article, product, name, extra
    cols[21], cols[22] = width, height
    cols[23], cols[24] = per_row, rows
    cols[25], cols[26] = lw, lh
    cols[29], cols[30] = left, top
    cols[33], cols[34] = px, py
    return ','.join(str(c) for c in cols)


def write(folder, name, lines):
    with open(os.path.join(folder, name), 'w', encoding='utf-8') as out:
        out.write('\n'.join(lines) + '\n')


def record(name, marker, diameter, inner, left, top):
    raw = name.encode('utf-8')
    block = bytearray(166)
    block[8] = marker
    struct.pack_into('<i', block, 43, diameter)
    struct.pack_into('<i', block, 47, inner)
    struct.pack_into('<i', block, 63, left)
    struct.pack_into('<i', block, 67, top)
    return bytes([len(raw)]) + raw + bytes(block)


def main(folder):
    write(folder, 'parse.csv', ['x,"12,5",y', 'a,,b,', '', 'q,"say ""hi""",z'])
    write(folder, 'sizes.csv', [
        'Article,Product,Name,,,Extra' + ',' * 29,
        line('A3', 'CD Label', 'three', '', 210, 297, 3, 1, 117, 117, 10, 10, 60, 0),
        line('B12', 'CD Label', 'two rows', '', 210, 297, 1, 2, 117, 117, 46.5, 21.5, 0, 137),
        line('C12', 'DVD Label', 'super', 'SuperSize', 210, 297, 1, 2, 117, 117, 46.5, 21.5, 0, 137),
        line('D', 'CD Label', 'across', '', 297, 210, 2, 1, 117, 117, 20, 40, 140, 0),
        line('E', 'CD Label', 'near', '', 210.5, 296.6, 1, 1, 117, 117, 10, 10, 0, 0),
        line('F', 'CD Label', 'off', '', 211, 297, 1, 1, 117, 117, 10, 10, 0, 0),
        line('G', 'CD Label', 'oval', '', 210, 297, 1, 1, 117, 110, 10, 10, 0, 0),
        line('H', 'cd label', 'small', '', 210, 297, 1, 1, 117, 117, 10, 10, 0, 0),
        line('K', 'CD Insert', 'back', '', 210, 297, 1, 2, 151, 118, 29.5, 20, 0, 130),
        line('L', 'DVD Insert', 'none', '', 210, 297, 1, 1, 151, 118, 29.5, 20, 0, 0),
        'M,CD Label,short',
    ])
    write(folder, 'viraz.csv', [line('V1', 'CD Insert Viraz', 'front', 'Slim', 210, 297, 1, 2, 121, 121, 44, 20, 0, 130)])
    write(folder, 'pair.csv', [
        line('J8431', 'CD Label', 'pair', '', 210, 297, 1, 2, 117, 117, 46.5, 21.5, 0, 137),
        line('J8432', 'CD Label', 'pair', '', 210, 297, 1, 2, 117, 117, 47, 22, 0, 137),
    ])
    write(folder, 'pair_reversed.csv', [
        line('J8432', 'CD Label', 'pair', '', 210, 297, 1, 2, 117, 117, 47, 22, 0, 137),
        line('J8431', 'CD Label', 'pair', '', 210, 297, 1, 2, 117, 117, 46.5, 21.5, 0, 137),
    ])
    with open(os.path.join(folder, 'trays.bin'), 'wb') as out:
        out.write(bytes(range(21)))
        out.write(record('Epson Model X Printer - Print Directly on CD_2', 0x7C, 1181234, 409999, -1500, 200000))
        out.write(record('Epson Model X Printer - Print Directly on CD', 0x7C, 1200000, 410000, 0, 0))
        out.write(record('Canon Tray Type B', 0x7C, 1170000, 170000, 100000, 100000))
        out.write(record('Canon Tray Type C', 0x00, 1170000, 170000, 100000, 100000))
        out.write(record('Nobody Tray', 0x7C, 1170000, 170000, 100000, 100000))
        out.write(record('HP Cut Short', 0x7C, 1170000, 170000, 100000, 100000)[:40])


if __name__ == '__main__':
    main(sys.argv[1])
