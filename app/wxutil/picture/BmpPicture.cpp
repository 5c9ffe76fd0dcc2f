#include "wxutil/picture/BmpPicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace wxutil {
namespace picture {

namespace {

unsigned const PlainRows = 0;
unsigned const Runs8 = 1;
unsigned const Runs4 = 2;
unsigned const BitFields = 3;

// The file's own header before the BMP header.
size_t const FileHeaderBytes = 14;
// Of the copy: the file's header, a 40-byte header and for indices a table
// of 256 colours.
uint32_t const CopyHeaderBytes = 40;
unsigned const CopyColours = 256;

bool IsHeaderSize(uint32_t size) {
    switch (size) {
        case 12:
        case 16:
        case 40:
        case 52:
        case 56:
        case 64:
        case 108:
        case 124: return true;
        default: return false;
    }
}

std::string Number(unsigned long long value) {
    return std::to_string(value);
}

// Bytes of a row of pixels of that many bits, padded to 4.
size_t RowBytes(unsigned long long width, unsigned bits) {
    return static_cast<size_t>((width * bits + 31) / 32 * 4);
}

// Whether the mask is one run of bits (or none) within a pixel of that many
// bits.
bool IsBitRun(uint32_t mask, unsigned bits) {
    if (bits < 32 && (mask >> bits) != 0) return false;
    uint32_t const lowest = mask & (~mask + 1);
    return ((mask + lowest) & mask) == 0;
}

// The checks after the size: why the BMP is refused, or empty.
std::string Refusal(Bytes b, size_t size, SBmpLayout& layout, unsigned planes, uint32_t declaredColours) {
    uint32_t const fileSize = Le32(b + 2);
    if (fileSize > size) return "a BMP whose header says it has " + Number(fileSize) + " bytes; it has " + Number(size);
    if (planes != 1) return "a BMP of " + Number(planes) + " planes";
    unsigned const bits = layout.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "a BMP of " + Number(bits) + " bits a pixel (BMPs have 1, 4, 8, 16, 24 or 32)";
    unsigned const compression = layout.compression;
    bool const os2 = layout.header == 16 || layout.header == 64;
    if (compression > BitFields || (os2 && compression == BitFields)) {
        char const* const kind = os2 && compression == 3   ? " (OS/2 Huffman codes)"
                                 : os2 && compression == 4 ? " (OS/2 runs of 24 bits)"
                                 : compression == 4        ? " (JPEG)"
                                 : compression == 5        ? " (PNG)"
                                                           : "";
        return "a BMP of compression " + Number(compression) + kind + ", which is not read";
    }
    if ((compression == Runs8 && bits != 8) || (compression == Runs4 && bits != 4) ||
        (compression == BitFields && bits != 16 && bits != 32))
        return "a BMP of compression " + Number(compression) + " with " + Number(bits) + " bits a pixel";
    if ((compression == Runs8 || compression == Runs4) && layout.topDown)
        return "a BMP of runs from the top down (runs fill a BMP from the bottom up)";
    if (layout.width > MaxBmpSide || layout.height > MaxBmpSide)
        return "a BMP of " + Number(static_cast<unsigned long long>(layout.width)) + " x " +
               Number(static_cast<unsigned long long>(layout.height)) + " pixels, a side above " + Number(MaxBmpSide);
    Bytes const info = b + FileHeaderBytes;
    size_t headersEnd = FileHeaderBytes + layout.header;
    if (bits == 16 || bits == 32) {
        if (compression == BitFields) {
            // After a 40-byte header, three masks; in a longer one, three
            // and from 56 bytes on the alpha mask.
            Bytes masks = info + layout.header;
            if (layout.header == 40) {
                headersEnd += 12;
                if (size < headersEnd) return "a BMP whose bit field masks run past its end";
            } else {
                masks = info + 40;
            }
            for (int n = 0; n < 3; ++n) layout.masks[n] = Le32(masks + 4 * n);
            if (layout.header >= 56) layout.masks[3] = Le32(info + 52);
            for (uint32_t const mask : layout.masks)
                if (!IsBitRun(mask, bits)) return "a BMP of bit field masks that are no runs of bits of its pixels";
        } else if (bits == 16) {
            layout.masks[0] = 0x7C00;
            layout.masks[1] = 0x03E0;
            layout.masks[2] = 0x001F;
        } else {
            layout.masks[0] = 0xFF0000;
            layout.masks[1] = 0xFF00;
            layout.masks[2] = 0xFF;
            if (layout.header == 40) layout.masks[3] = 0xFF000000u;
        }
    }
    if (bits <= 8) {
        layout.table = FileHeaderBytes + layout.header;
        layout.entryBytes = layout.header == 12 ? 3 : 4;
        uint32_t const indexed = 1u << bits;
        layout.colours = declaredColours == 0 ? indexed : std::min(declaredColours, indexed);
        if ((size - layout.table) / layout.entryBytes < layout.colours)
            return "a BMP whose colour table of " + Number(layout.colours) + " colours runs past its end";
    }
    uint32_t const pixels = Le32(b + 10);
    if (pixels < headersEnd) return "a BMP whose pixels are said to start inside its headers";
    if (pixels > size) return "a BMP whose pixels are said to start past its end";
    layout.pixels = pixels;
    auto const width = static_cast<unsigned long long>(layout.width);
    auto const height = static_cast<unsigned long long>(layout.height);
    if (compression == Runs8 || compression == Runs4) {
        // As ImageMagick: runs in fewer bytes than a 256th of their rows.
        if (RowBytes(width, 8) * height / 256 > size) return "a BMP of runs too few for its rows";
    } else if (RowBytes(width, bits) * height > size - pixels) {
        return "a BMP whose rows run past its end";
    }
    return "";
}

// One colour of pixels of 16 or 32 bits: where its mask lies and its values
// spread over 8 bits.
class CChannel {
public:
    explicit CChannel(uint32_t mask) : m_mask(mask), m_shift(0), m_bits(0) {
        if (mask != 0) {
            m_shift = static_cast<unsigned>(__builtin_ctz(mask));
            m_bits = static_cast<unsigned>(__builtin_popcount(mask));
        }
        // Fewer than 8 bits repeat down to the lowest: 5 bits of 31, 6 of
        // 63, 1 of 1 all give 255.
        for (unsigned value = 0; m_bits > 0 && m_bits < 8 && value < (1u << m_bits); ++value) {
            unsigned spread = 0;
            for (int at = 8 - static_cast<int>(m_bits);; at -= static_cast<int>(m_bits)) {
                spread |= at >= 0 ? value << at : value >> -at;
                if (at <= 0) break;
            }
            m_spread[value] = static_cast<unsigned char>(spread);
        }
    }

    unsigned char of(uint32_t pixel) const {
        uint32_t const value = (pixel & m_mask) >> m_shift;
        if (m_bits >= 8) return static_cast<unsigned char>(value >> (m_bits - 8));
        return m_spread[value];
    }

private:
    uint32_t m_mask;
    unsigned m_shift;
    unsigned m_bits;
    unsigned char m_spread[128] = {};
};

// The copy's rows of one byte an index, reached as the runs count: from the
// bottom row up, a position being row times width plus column.
class CRunRows {
public:
    CRunRows(unsigned char* rows, size_t rowBytes, SBmpLayout const& layout)
        : m_rows(rows),
          m_rowBytes(rowBytes),
          m_width(static_cast<unsigned long long>(layout.width)),
          m_height(static_cast<unsigned long long>(layout.height)) {}

    unsigned long long width() const { return m_width; }
    unsigned long long pixels() const { return m_width * m_height; }

    // The n pixels from the position: of one index, or of two by turns.
    void fill(unsigned long long at, unsigned long long n, unsigned char first, unsigned char second) {
        put(at, n, [&](unsigned char* to, unsigned long long done, size_t count) {
            if (first == second) {
                std::memset(to, first, count);
                return;
            }
            for (size_t i = 0; i < count; ++i) to[i] = ((done + i) & 1) == 0 ? first : second;
        });
    }

    // The n pixels from the position as the bytes give them: a byte each, or
    // two in a byte, the high half first.
    void copy(unsigned long long at, unsigned long long n, Bytes from, bool halves) {
        put(at, n, [&](unsigned char* to, unsigned long long done, size_t count) {
            if (!halves) {
                std::memcpy(to, from + done, count);
                return;
            }
            for (size_t i = 0; i < count; ++i) {
                unsigned long long const nibble = done + i;
                to[i] = static_cast<unsigned char>((nibble & 1) == 0 ? from[nibble / 2] >> 4 : from[nibble / 2] & 15);
            }
        });
    }

private:
    // Hands the part of each row that the n pixels from the position cover
    // to write(row's place, pixels before it, count).
    template <typename Write>
    void put(unsigned long long at, unsigned long long n, Write const& write) {
        unsigned long long done = 0;
        while (done < n) {
            unsigned long long const row = (at + done) / m_width;
            unsigned long long const column = (at + done) % m_width;
            size_t const count = static_cast<size_t>(std::min(n - done, m_width - column));
            write(m_rows + row * m_rowBytes + column, done, count);
            done += count;
        }
    }

    unsigned char* m_rows;
    size_t m_rowBytes;
    unsigned long long m_width;
    unsigned long long m_height;
};

// Unpacks runs of 8-bit or of 4-bit indices (halves) as ImageMagick does.
// Each step writes what lands in the picture and no more; the pixels written
// are at most 255 for two bytes of runs.
void UnpackRuns(Bytes runs, size_t size, bool halves, CRunRows& rows) {
    unsigned long long const pixels = rows.pixels();
    unsigned long long const width = rows.width();
    // The column may run past the row's end, into the rows after it.
    unsigned long long x = 0;
    unsigned long long y = 0;
    size_t at = 0;
    while (size - at >= 2) {
        unsigned long long const position = y * width + x;
        if (position >= pixels) return;
        unsigned const count = runs[at];
        unsigned const second = runs[at + 1];
        at += 2;
        if (count > 0) {
            unsigned long long const n = std::min<unsigned long long>(count, pixels - position);
            unsigned char const first = static_cast<unsigned char>(halves ? second >> 4 : second);
            rows.fill(position, n, first, static_cast<unsigned char>(halves ? second & 15 : second));
            x += n;
        } else if (second == 0) {
            // The end of a row.
            x = 0;
            ++y;
        } else if (second == 1) {
            // The end of the picture.
            return;
        } else if (second == 2) {
            // A move right and to later rows.
            if (size - at < 2) return;
            x += runs[at];
            y += runs[at + 1];
            at += 2;
        } else {
            // Indices as they are, padded to two bytes.
            unsigned long long const n = std::min<unsigned long long>(second, pixels - position);
            unsigned long long const bytes = halves ? (n + 1) / 2 : n;
            size_t const there = static_cast<size_t>(std::min<unsigned long long>(bytes, size - at));
            unsigned long long const whole = halves ? std::min<unsigned long long>(n, 2ULL * there) : there;
            rows.copy(position, whole, runs + at, halves);
            at += there;
            if (whole < n) return;
            x += n;
            if (halves ? (n & 3) == 1 || (n & 3) == 2 : (n & 1) == 1) {
                if (at == size) return;
                ++at;
            }
        }
    }
}

// Whether any pixel of 16 or 32 bits has alpha other than 0 once its value
// is spread over 8 bits: alpha only below the top 8 bits of a wider mask is
// 0 everywhere, no alpha.
bool AnyAlpha(Bytes b, SBmpLayout const& layout, size_t sourceRow, CChannel const& alpha) {
    for (long y = 0; y < layout.height; ++y) {
        Bytes const row = b + layout.pixels + static_cast<size_t>(y) * sourceRow;
        for (long x = 0; x < layout.width; ++x) {
            uint32_t const pixel = layout.bits == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
            if (alpha.of(pixel) != 0) return true;
        }
    }
    return false;
}

} // namespace

SWalk WalkBmp(Bytes b, size_t size, SBmpLayout& layout) {
    SWalk walk;
    layout = SBmpLayout();
    if (size < FileHeaderBytes + 4) {
        walk.why = "a BMP cut short in its header";
        return walk;
    }
    Bytes const info = b + FileHeaderBytes;
    uint32_t const header = Le32(info);
    if (!IsHeaderSize(header)) {
        walk.why = "a BMP header of " + Number(header) + " bytes (BMP headers have 12, 16, 40, 52, 56, 64, 108 or 124)";
        return walk;
    }
    if (size - FileHeaderBytes < header) {
        walk.why = "a BMP cut short in its header";
        return walk;
    }
    layout.header = header;
    long long width = 0;
    long long height = 0;
    unsigned planes = 0;
    uint32_t colours = 0;
    if (header == 12) {
        // OS/2 1.x: sides of 16 bits.
        width = Le16(info + 4);
        height = Le16(info + 6);
        planes = Le16(info + 8);
        layout.bits = Le16(info + 10);
    } else {
        width = static_cast<int32_t>(Le32(info + 4));
        height = static_cast<int32_t>(Le32(info + 8));
        planes = Le16(info + 12);
        layout.bits = Le16(info + 14);
        if (header >= 40) {
            layout.compression = Le32(info + 16);
            layout.resolution[0] = Le32(info + 24);
            layout.resolution[1] = Le32(info + 28);
            colours = Le32(info + 32);
        }
    }
    if (width <= 0) {
        walk.why = "a BMP of width " + std::to_string(width);
        return walk;
    }
    if (height == 0) {
        walk.why = "a BMP of height 0";
        return walk;
    }
    // A negative height runs from the top down.
    layout.topDown = height < 0;
    layout.width = static_cast<long>(width);
    layout.height = static_cast<long>(height < 0 ? -height : height);
    walk.sized = true;
    walk.width = static_cast<unsigned long long>(layout.width);
    walk.height = static_cast<unsigned long long>(layout.height);
    walk.why = Refusal(b, size, layout, planes, colours);
    return walk;
}

std::string BmpForHandler(Bytes b, size_t size, SBmpLayout const& layout) {
    bool const indexed = layout.bits <= 8;
    auto const width = static_cast<size_t>(layout.width);
    auto const height = static_cast<size_t>(layout.height);
    size_t const sourceRow = RowBytes(width, layout.bits);
    bool const runs = layout.compression == Runs8 || layout.compression == Runs4;
    CChannel const channels[4] = {CChannel(layout.masks[0]), CChannel(layout.masks[1]), CChannel(layout.masks[2]),
                                  CChannel(layout.masks[3])};
    // Alpha only where some pixel has one: wxWidgets drops alpha that is 0
    // everywhere, as browsers do.
    bool const alpha = !indexed && layout.masks[3] != 0 && AnyAlpha(b, layout, sourceRow, channels[3]);
    unsigned const bits = indexed ? 8 : alpha ? 32 : 24;
    size_t const rowBytes = RowBytes(width, bits);
    uint32_t const tableBytes = indexed ? 4 * CopyColours : 0;
    uint32_t const offset = static_cast<uint32_t>(FileHeaderBytes) + CopyHeaderBytes + tableBytes;
    auto const pixelBytes = static_cast<uint32_t>(rowBytes * height);
    std::string copy = "BM";
    copy.reserve(offset + pixelBytes);
    PutLe32(copy, offset + pixelBytes);
    PutLe32(copy, 0);
    PutLe32(copy, offset);
    PutLe32(copy, CopyHeaderBytes);
    PutLe32(copy, static_cast<uint32_t>(width));
    PutLe32(copy, static_cast<uint32_t>(height));
    PutLe16(copy, 1);
    PutLe16(copy, bits);
    PutLe32(copy, PlainRows);
    PutLe32(copy, pixelBytes);
    PutLe32(copy, layout.resolution[0]);
    PutLe32(copy, layout.resolution[1]);
    PutLe32(copy, indexed ? CopyColours : 0);
    PutLe32(copy, 0);
    // Colours the table does not declare are black.
    for (unsigned n = 0; indexed && n < CopyColours; ++n) {
        Bytes const entry = b + layout.table + static_cast<size_t>(n) * layout.entryBytes;
        bool const declared = n < layout.colours;
        for (int c = 0; c < 3; ++c) copy.push_back(declared ? static_cast<char>(entry[c]) : '\0');
        copy.push_back('\0');
    }
    copy.resize(offset + pixelBytes, '\0');
    auto* const rows = reinterpret_cast<unsigned char*>(&copy[offset]);
    if (runs) {
        CRunRows target(rows, rowBytes, layout);
        UnpackRuns(b + layout.pixels, size - layout.pixels, layout.compression == Runs4, target);
        return copy;
    }
    for (size_t line = 0; line < height; ++line) {
        // The copy's rows run from the bottom up.
        size_t const source = layout.topDown ? height - 1 - line : line;
        Bytes const from = b + layout.pixels + source * sourceRow;
        unsigned char* to = rows + line * rowBytes;
        if (layout.bits == 8) {
            std::memcpy(to, from, width);
        } else if (indexed) {
            unsigned const perByte = 8 / layout.bits;
            unsigned const mask = (1u << layout.bits) - 1;
            for (size_t x = 0; x < width; ++x) {
                unsigned const shift = (perByte - 1 - x % perByte) * layout.bits;
                to[x] = static_cast<unsigned char>((from[x / perByte] >> shift) & mask);
            }
        } else if (layout.bits == 24) {
            std::memcpy(to, from, 3 * width);
        } else {
            for (size_t x = 0; x < width; ++x) {
                uint32_t const pixel = layout.bits == 16 ? Le16(from + 2 * x) : Le32(from + 4 * x);
                *to++ = channels[2].of(pixel);
                *to++ = channels[1].of(pixel);
                *to++ = channels[0].of(pixel);
                if (alpha) *to++ = channels[3].of(pixel);
            }
        }
    }
    return copy;
}

bool BmpIntoImage(Bytes b, size_t size, SBmpLayout const& layout, wxImage& image) {
    image = wxImage();
    if (layout.bits <= 8 || layout.pixels > size) return false;
    auto const width = static_cast<size_t>(layout.width);
    auto const height = static_cast<size_t>(layout.height);
    size_t const sourceRow = RowBytes(width, layout.bits);
    CChannel const channels[4] = {CChannel(layout.masks[0]), CChannel(layout.masks[1]), CChannel(layout.masks[2]),
                                  CChannel(layout.masks[3])};
    // As the copy has it: alpha only where some pixel has one.
    bool const alpha = layout.masks[3] != 0 && AnyAlpha(b, layout, sourceRow, channels[3]);
    image.Create(static_cast<int>(width), static_cast<int>(height), false);
    if (!image.IsOk()) return false;
    if (alpha) image.SetAlpha();
    for (size_t y = 0; y < height; ++y) {
        // The image's rows run from the top down.
        size_t const source = layout.topDown ? y : height - 1 - y;
        Bytes const from = b + layout.pixels + source * sourceRow;
        unsigned char* to = image.GetData() + y * width * 3;
        unsigned char* a = alpha ? image.GetAlpha() + y * width : nullptr;
        if (layout.bits == 24) {
            for (size_t x = 0; x < width; ++x, to += 3) {
                to[0] = from[3 * x + 2];
                to[1] = from[3 * x + 1];
                to[2] = from[3 * x];
            }
            continue;
        }
        for (size_t x = 0; x < width; ++x) {
            uint32_t const pixel = layout.bits == 16 ? Le16(from + 2 * x) : Le32(from + 4 * x);
            *to++ = channels[0].of(pixel);
            *to++ = channels[1].of(pixel);
            *to++ = channels[2].of(pixel);
            if (a != nullptr) a[x] = channels[3].of(pixel);
        }
    }
    return true;
}

bool BmpReduced(Bytes b, size_t size, SBmpLayout const& layout, int shift, wxRect const& part, SPictureScan* scan,
                wxImage& image) {
    image = wxImage();
    if (layout.pixels > size || layout.width <= 0 || layout.height <= 0) return false;
    auto const width = static_cast<size_t>(layout.width);
    auto const height = static_cast<size_t>(layout.height);
    CLevelRows rows(static_cast<int>(width), static_cast<int>(height), shift, part, scan, true);
    if (layout.bits > 8) {
        size_t const sourceRow = RowBytes(width, layout.bits);
        CChannel const channels[4] = {CChannel(layout.masks[0]), CChannel(layout.masks[1]),
                                      CChannel(layout.masks[2]), CChannel(layout.masks[3])};
        bool const alpha = layout.masks[3] != 0 && AnyAlpha(b, layout, sourceRow, channels[3]);
        int const samples = alpha ? 4 : 3;
        std::vector<unsigned char> row(width * static_cast<size_t>(samples));
        for (size_t y = 0; y < height; ++y) {
            size_t const source = layout.topDown ? y : height - 1 - y;
            Bytes const from = b + layout.pixels + source * sourceRow;
            unsigned char* to = row.data();
            if (layout.bits == 24) {
                for (size_t x = 0; x < width; ++x, to += 3) {
                    to[0] = from[3 * x + 2];
                    to[1] = from[3 * x + 1];
                    to[2] = from[3 * x];
                }
            } else {
                for (size_t x = 0; x < width; ++x) {
                    uint32_t const pixel = layout.bits == 16 ? Le16(from + 2 * x) : Le32(from + 4 * x);
                    *to++ = channels[0].of(pixel);
                    *to++ = channels[1].of(pixel);
                    *to++ = channels[2].of(pixel);
                    if (alpha) *to++ = channels[3].of(pixel);
                }
            }
            if (!rows.Row(static_cast<int>(y), row.data(), samples)) break;
        }
        image = rows.Finish();
        return image.IsOk();
    }
    // The colours as the copy's table has them: those the table does not
    // declare are black.
    unsigned char colours[256][3] = {};
    for (unsigned n = 0; n < layout.colours && n < 256; ++n) {
        Bytes const entry = b + layout.table + static_cast<size_t>(n) * layout.entryBytes;
        colours[n][0] = entry[2];
        colours[n][1] = entry[1];
        colours[n][2] = entry[0];
    }
    std::vector<unsigned char> row(width * 3);
    auto const emit = [&](int y, unsigned char const* indices) {
        unsigned char* to = row.data();
        for (size_t x = 0; x < width; ++x, to += 3) std::memcpy(to, colours[indices[x]], 3);
        return rows.Row(y, row.data(), 3);
    };
    if (layout.compression == Runs8 || layout.compression == Runs4) {
        // The runs may write anywhere after where they are: unpacked whole,
        // a byte a pixel, from the bottom row up; what they leave out is the
        // first colour.
        size_t const indexRow = RowBytes(width, 8);
        std::vector<unsigned char> indices(indexRow * height, 0);
        CRunRows target(indices.data(), indexRow, layout);
        UnpackRuns(b + layout.pixels, size - layout.pixels, layout.compression == Runs4, target);
        for (size_t y = 0; y < height; ++y)
            if (!emit(static_cast<int>(y), indices.data() + (height - 1 - y) * indexRow)) break;
        image = rows.Finish();
        return image.IsOk();
    }
    size_t const sourceRow = RowBytes(width, layout.bits);
    std::vector<unsigned char> indices(width);
    unsigned const perByte = 8 / layout.bits;
    unsigned const mask = (1u << layout.bits) - 1;
    for (size_t y = 0; y < height; ++y) {
        size_t const source = layout.topDown ? y : height - 1 - y;
        Bytes const from = b + layout.pixels + source * sourceRow;
        if (layout.bits == 8) {
            std::memcpy(indices.data(), from, width);
        } else {
            for (size_t x = 0; x < width; ++x) {
                unsigned const shiftBits = (perByte - 1 - x % perByte) * layout.bits;
                indices[x] = static_cast<unsigned char>((from[x / perByte] >> shiftBits) & mask);
            }
        }
        if (!emit(static_cast<int>(y), indices.data())) break;
    }
    image = rows.Finish();
    return image.IsOk();
}

} // namespace picture
} // namespace wxutil
