#!/usr/bin/env python3
"""Reference model of the imaging arithmetic: the 32-bit blends, the scan
converter's value tables and the bilinear scaling. It prints seeded random
cases with the results the model computes; the imaging tests compare the
library's results with them byte for byte.

Usage: reference.py SEED

Output, one record per case:
  blend KIND OPACITY TARGET_OPAQUE SOURCE_OPAQUE COUNT   then lines s, d, r of COUNT words
  convert SOURCE_FORMAT TARGET_FORMAT WIDTH HEIGHT       then HEIGHT source lines, HEIGHT result lines
  scale N SW SH DW DH                                    then SH source lines, DH result lines
A format is nine numbers: bits per pixel, then bits and offset of red,
green, blue and alpha. Words are 8 hex digits, lines of bytes one hex string.
"""
import random
import sys

# factor[v] = floor(v * 65536 / 255) + 1
FACTORS = [v * 65536 // 255 + 1 for v in range(256)]


def hold(opacity):
    if not opacity >= 0.0:
        return 0.0
    return 1.0 if opacity > 1.0 else opacity


def channel(word, shift):
    return (word >> shift) & 0xFF


def to_opaque(s, d, a):
    fs, fd = FACTORS[a], FACTORS[255 - a]
    out = 0xFF000000
    for shift in (0, 8, 16):
        out |= ((channel(s, shift) * fs + channel(d, shift) * fd) >> 16) << shift
    return out


def to_transparent(s, d, a):
    sa, da = s >> 24, d >> 24
    fs = FACTORS[a]
    fd = ((FACTORS[255 - a] >> 2) * FACTORS[da]) >> 14
    out = (255 - (((255 - da) * (255 - sa)) >> 8)) << 24
    for shift in (0, 8, 16):
        out |= ((channel(s, shift) * fs + channel(d, shift) * fd) >> 16) << shift
    return out


def scaled_alpha(s, opacity):
    return int(opacity * (s >> 24))


def blend(kind, opacity, target_opaque, source_opaque, s, d):
    opacity = hold(opacity)
    if kind == "blit":
        if source_opaque and opacity == 1.0:
            return s
        kind = "to_opaque_o" if target_opaque else "to_transparent_o"
    if kind == "to_opaque":
        return to_opaque(s, d, s >> 24)
    if kind == "to_opaque_o":
        return to_opaque(s, d, scaled_alpha(s, opacity))
    if kind == "to_transparent":
        return to_transparent(s, d, s >> 24)
    return to_transparent(s, d, scaled_alpha(s, opacity))


def random_word(rng):
    alpha = rng.choice([0, 255, rng.randrange(256), rng.randrange(256)])
    return (alpha << 24) | rng.randrange(1 << 24)


def random_opacity(rng):
    return rng.choice([rng.random(), rng.random(), 0.0, 1.0, 0.5, 0.999, 1.7, -0.2, rng.uniform(-1.0, 2.0)])


def blend_cases(rng, out):
    kinds = ["blit", "to_opaque", "to_opaque_o", "to_transparent", "to_transparent_o"]
    for _ in range(120):
        kind = rng.choice(kinds)
        opacity = random_opacity(rng)
        target_opaque = rng.randrange(2)
        source_opaque = rng.randrange(2)
        count = rng.randrange(1, 33)
        s = [random_word(rng) for _ in range(count)]
        d = [random_word(rng) for _ in range(count)]
        r = [blend(kind, opacity, target_opaque, source_opaque, s[i], d[i]) for i in range(count)]
        out.append("blend %s %r %d %d %d" % (kind, opacity, target_opaque, source_opaque, count))
        for words in (s, d, r):
            out.append(" ".join("%08x" % w for w in words))


def random_format(rng):
    nbytes = rng.randrange(1, 5)
    bpp = rng.randrange(nbytes * 8 - 7, nbytes * 8 + 1)
    parts = [bpp]
    for _ in range(4):
        bits = rng.choice([0, 8, rng.randrange(0, 9), rng.randrange(0, min(16, nbytes * 8) + 1)])
        bits = min(bits, nbytes * 8)
        offset = rng.randrange(0, min(31, nbytes * 8 - bits) + 1)
        parts += [bits, offset]
    return parts


def value_table(source_bits, target_bits, missing_alpha):
    entries = 1 << source_bits
    smax, tmax = entries - 1, (1 << target_bits) - 1
    if missing_alpha:
        return [tmax] * entries
    if smax == 0 or tmax == 0:
        return [0] * entries
    factor = tmax / smax
    return [min(int(i * factor), tmax) for i in range(entries)]


def convert_line(line, source, target, width):
    sbytes, tbytes = (source[0] + 7) // 8, (target[0] + 7) // 8
    source_alpha = source[7] > 0
    tables = [value_table(source[1 + 2 * c], target[1 + 2 * c], c == 3 and not source_alpha) for c in range(4)]
    result = bytearray()
    for i in range(width):
        v = int.from_bytes(line[i * sbytes:(i + 1) * sbytes], "little")
        out = 0
        for c in range(4):
            bits, offset = source[1 + 2 * c], source[2 + 2 * c]
            out |= tables[c][(v >> offset) & ((1 << bits) - 1)] << target[2 + 2 * c]
        result += (out & 0xFFFFFFFF).to_bytes(4, "little")[:tbytes]
    return bytes(result)


def convert_cases(rng, out):
    for _ in range(150):
        source, target = random_format(rng), random_format(rng)
        width, height = rng.randrange(1, 9), rng.randrange(1, 4)
        sbytes = (source[0] + 7) // 8
        lines = [bytes(rng.randrange(256) for _ in range(width * sbytes)) for _ in range(height)]
        out.append("convert %s %s %d %d" % (" ".join(map(str, source)), " ".join(map(str, target)), width, height))
        out.extend(line.hex() for line in lines)
        out.extend(convert_line(line, source, target, width).hex() for line in lines)


def scale(lines, n, sw, sh, dw, dh):
    result = []
    for dest in range(dh):
        sy = 0.0 if dh == 1 else dest / (dh - 1) * (sh - 1)
        y0 = int(sy)
        fy = sy - y0
        a = lines[y0]
        b = lines[y0 + 1] if fy > 0.001 else a
        wy2 = int(fy * 2048)
        wy1 = 2048 - wy2

        def v(p, k):
            return a[p * n + k] * wy1 + b[p * n + k] * wy2

        line = bytearray(dw * n)
        if sw == 1:
            for x in range(dw):
                for k in range(n):
                    line[x * n + k] = v(0, k) >> 11
        else:
            step = 0 if dw == 1 else ((sw - 1) << 20) // (dw - 1)
            position = 0
            for x in range(dw):
                p = position >> 20
                wx2 = (position & 0xFFFFF) >> 9
                wx1 = 2048 - wx2
                q = sw - 1 if x == dw - 1 else p + 1
                for k in range(n):
                    line[x * n + k] = (v(p, k) * wx1 + v(q, k) * wx2) >> 22
                position += step
        result.append(bytes(line))
    return result


def scale_cases(rng, out):
    sizes = [(rng.randrange(1, 13), rng.randrange(1, 13), rng.randrange(1, 17), rng.randrange(1, 17))
             for _ in range(150)]
    # Strong reductions, beyond 2047:1.
    sizes += [(rng.randrange(3000, 9001), rng.randrange(1, 4), rng.randrange(1, 5), rng.randrange(1, 4))
              for _ in range(4)]
    for sw, sh, dw, dh in sizes:
        if (sw, sh) == (dw, dh):
            dw += 1
        n = rng.choice([3, 4])
        lines = [bytes(rng.randrange(256) for _ in range(sw * n)) for _ in range(sh)]
        out.append("scale %d %d %d %d %d" % (n, sw, sh, dw, dh))
        out.extend(line.hex() for line in lines)
        out.extend(line.hex() for line in scale(lines, n, sw, sh, dw, dh))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rng = random.Random(int(sys.argv[1]))
    out = []
    blend_cases(rng, out)
    convert_cases(rng, out)
    scale_cases(rng, out)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
