// GIF and BMP files built a piece at a time for the tests of the readers of
// pictures from outside: colour tables of any length, LZW codes written as a
// test chooses them (sound or broken), a real LZW encoder, BMP rows and runs,
// and the decoded pixels compared with the colours expected.
#ifndef TESTS_SUPPORT_PALETTE_PICTURES_H
#define TESTS_SUPPORT_PALETTE_PICTURES_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <wx/image.h>

#include "support/picture_files.h"

namespace picturetest {

// A test colour of each index: red, green, blue none of them 0 together.
inline uint32_t TableColour(unsigned index) {
    return ((index * 37 + 11) % 256) << 16 | ((index * 91 + 7) % 256) << 8 | (255 - index % 256);
}

// The first `count` test colours.
inline std::vector<uint32_t> TableOf(unsigned count) {
    std::vector<uint32_t> colours;
    for (unsigned i = 0; i < count; ++i) colours.push_back(TableColour(i));
    return colours;
}

// The first pixel whose colour (0xRRGGBB) is not the one expected, named;
// empty when all are.
inline std::string FirstMismatch(wxImage const& image, std::function<uint32_t(int, int)> const& expected) {
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            uint32_t const got = static_cast<uint32_t>(image.GetRed(x, y)) << 16 |
                                 static_cast<uint32_t>(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
            if (got != expected(x, y)) {
                char text[80];
                std::snprintf(text, sizeof(text), "(%d, %d): %06X, not %06X", x, y, static_cast<unsigned>(got),
                              static_cast<unsigned>(expected(x, y)));
                return text;
            }
        }
    }
    return "";
}

// LZW codes of a GIF picture, first bit lowest, each written at the width the
// decoder reads it with; the decoder's table is followed as it grows (no
// entry right after a clear code, none once it holds 4096 codes).
class CGifCodes {
public:
    explicit CGifCodes(int codeSize) : m_codeSize(codeSize) { restart(); }

    unsigned clear() const { return 1u << m_codeSize; }
    unsigned end() const { return clear() + 1; }
    // The entry the decoder makes next.
    unsigned next() const { return m_next; }
    bool tableFull() const { return m_next >= 4096; }

    void put(unsigned code) {
        m_bits |= static_cast<unsigned long long>(code) << m_count;
        for (m_count += m_width; m_count >= 8; m_count -= 8, m_bits >>= 8)
            m_bytes += static_cast<char>(m_bits & 0xFF);
        if (code == clear()) {
            restart();
        } else if (code != end()) {
            if (!m_first && m_next < 4096) {
                ++m_next;
                if (m_next > (1u << m_width) - 1 && m_width < 12) ++m_width;
            }
            m_first = false;
        }
    }

    // Each index as a code of its own, a clear code whenever the codes would
    // grow wider.
    void literals(std::vector<unsigned> const& indices) {
        for (unsigned index : indices) {
            if (m_next + 1 >= (1u << (m_codeSize + 1))) put(clear());
            put(index);
        }
    }

    std::string bytes() const {
        std::string out = m_bytes;
        if (m_count > 0) out += static_cast<char>(m_bits & 0xFF);
        return out;
    }

private:
    void restart() {
        m_next = clear() + 2;
        m_width = m_codeSize + 1;
        m_first = true;
    }

    int m_codeSize;
    unsigned m_next = 0;
    int m_width = 0;
    bool m_first = true;
    std::string m_bytes;
    unsigned long long m_bits = 0;
    int m_count = 0;
};

// The indices compressed as GIF writers do: the longest known string each
// time, a clear code first and whenever the table is full; the end code last.
inline std::string GifLzw(std::vector<unsigned> const& indices, int codeSize) {
    CGifCodes codes(codeSize);
    std::map<std::pair<unsigned, unsigned>, unsigned> table;
    codes.put(codes.clear());
    long long current = -1;
    for (unsigned index : indices) {
        if (current >= 0) {
            auto const found = table.find({static_cast<unsigned>(current), index});
            if (found != table.end()) {
                current = found->second;
                continue;
            }
            codes.put(static_cast<unsigned>(current));
            // The entry the decoder makes when it reads the next code.
            if (codes.tableFull()) {
                codes.put(codes.clear());
                table.clear();
            } else {
                table[{static_cast<unsigned>(current), index}] = codes.next();
            }
        }
        current = index;
    }
    if (current >= 0) codes.put(static_cast<unsigned>(current));
    codes.put(codes.end());
    return codes.bytes();
}

// Codes of that many pixels of one index: each code one pixel longer than
// the one before (the entry the decoder is about to make), a clear code
// before the table fills; about a thousand pixels a byte.
inline std::string SolidGifCodes(long long pixels, int codeSize, unsigned index) {
    CGifCodes codes(codeSize);
    while (pixels > 0) {
        codes.put(codes.clear());
        codes.put(index);
        --pixels;
        long long run = 1;
        while (pixels > run && codes.next() < 4000) {
            codes.put(codes.next());
            ++run;
            pixels -= run;
        }
    }
    codes.put(codes.end());
    return codes.bytes();
}

// Data in sub-blocks of 255 bytes and the terminator.
inline std::string GifSubBlocks(std::string const& data) {
    std::string out;
    for (size_t at = 0; at < data.size(); at += 255) {
        std::string const block = data.substr(at, 255);
        out += static_cast<char>(block.size()) + block;
    }
    return out + std::string(1, '\0');
}

// A colour table of 2^bits entries: the colours, then black.
inline std::string GifTable(std::vector<uint32_t> const& colours, int bits) {
    std::string table(3u << bits, '\0');
    for (size_t i = 0; i < colours.size() && i < (1u << bits); ++i) {
        table[3 * i] = static_cast<char>(colours[i] >> 16);
        table[3 * i + 1] = static_cast<char>(colours[i] >> 8);
        table[3 * i + 2] = static_cast<char>(colours[i]);
    }
    return table;
}

// The signature and screen of a GIF89a, with a table of 2^bits entries of
// the colours when there are any.
inline std::string GifScreen(int width, int height, std::vector<uint32_t> const& colours = {}, int bits = 1) {
    std::string head = "GIF89a" + Le16(width) + Le16(height);
    if (colours.empty()) return head + std::string(3, '\0');
    return head + static_cast<char>(0x80 | (bits - 1)) + std::string(2, '\0') + GifTable(colours, bits);
}

// A graphic control extension with the transparent index.
inline std::string GifTransparency(unsigned index) {
    return std::string("\x21\xF9\x04\x01\0\0", 6) + static_cast<char>(index) + std::string(1, '\0');
}

// An image descriptor at (0, 0): interlaced when asked, with a table of
// 2^bits entries of the colours when there are any.
inline std::string GifDescriptor(int width, int height, bool interlaced = false,
                                 std::vector<uint32_t> const& colours = {}, int bits = 1) {
    std::string descriptor = "," + Le16(0) + Le16(0) + Le16(width) + Le16(height);
    char const flags = static_cast<char>((interlaced ? 0x40 : 0) | (colours.empty() ? 0 : 0x80 | (bits - 1)));
    return descriptor + flags + (colours.empty() ? std::string() : GifTable(colours, bits));
}

// The rows of a BMP of 1, 4 or 8 bits a pixel: the index of each pixel (x, y
// from the top left) packed, each row padded to 4 bytes, the bottom row first.
inline std::string BmpRows(int width, int height, int bits, std::function<unsigned(int, int)> const& index) {
    size_t const rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    std::string rows;
    for (int y = height - 1; y >= 0; --y) {
        std::string row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            size_t const bit = static_cast<size_t>(x) * bits;
            row[bit / 8] = static_cast<char>(row[bit / 8] | (index(x, y) << (8 - bits - bit % 8)));
        }
        rows += row;
    }
    return rows;
}

// A BMP of 1, 4 or 8 bits a pixel whose header declares the colours given
// (their count) and the compression (0 rows, 1 runs of 8 bits, 2 runs of 4),
// with a header of that many bytes; the pixels as given.
inline std::string PalettedBmp(int width, int height, int bits, std::vector<uint32_t> const& colours,
                               std::string const& pixels, unsigned compression = 0, unsigned headerSize = 40) {
    std::string table;
    for (uint32_t colour : colours) table += Le32(colour & 0xFFFFFF);
    size_t const offset = 14 + headerSize + table.size();
    std::string header = Le32(headerSize) + Le32(static_cast<unsigned long>(width)) +
                         Le32(static_cast<unsigned long>(height)) + Le16(1) + Le16(static_cast<unsigned>(bits)) +
                         Le32(compression) + Le32(pixels.size()) + Le32(2835) + Le32(2835) +
                         Le32(colours.size()) + Le32(0);
    header.resize(headerSize, '\0');
    return "BM" + Le32(offset + pixels.size()) + Le32(0) + Le32(offset) + header + table + pixels;
}

} // namespace picturetest

#endif
