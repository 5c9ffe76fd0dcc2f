#include "wxutil/PictureInput.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <wx/log.h>
#include <wx/mstream.h>

#include "wxutil/FileInput.h"
#include "zuvo/gui/imaging/format/jpg/JPGStructure.h"
#include "zuvo/gui/imaging/format/mng/PNGStill.h"

namespace wxutil {

namespace {

using Bytes = unsigned char const*;

// Enough of a file to tell its type.
size_t const SignatureBytes = 8;

unsigned Be16(Bytes b) {
    return (unsigned(b[0]) << 8) | b[1];
}

unsigned Le16(Bytes b) {
    return (unsigned(b[1]) << 8) | b[0];
}

unsigned long Be32(Bytes b) {
    return (static_cast<unsigned long>(Be16(b)) << 16) | Be16(b + 2);
}

unsigned long Le32(Bytes b) {
    return (static_cast<unsigned long>(Le16(b + 2)) << 16) | Le16(b);
}

bool StartsWith(Bytes b, size_t size, char const* signature, size_t length) {
    return size >= length && std::memcmp(b, signature, length) == 0;
}

// The size a header declares; false when it cannot be read.
struct SDeclared {
    unsigned long long width = 0;
    unsigned long long height = 0;
};

bool PngSize(Bytes b, size_t size, SDeclared& declared) {
    // libpng takes IHDR as the first chunk only.
    if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    declared.width = Be32(b + 16);
    declared.height = Be32(b + 20);
    return true;
}

// The frame header's size, found the way libjpeg's marker reader finds it:
// bytes other than a marker before a marker are passed over, as libjpeg does
// with a warning. False when the data end, or the scan or the image's end
// comes, before a frame header.
bool JpegSize(Bytes b, size_t size, SDeclared& declared) {
    size_t at = 2;
    while (true) {
        // The next marker: 0xFF, fill bytes 0xFF, then its code (0 is data).
        while (at < size && b[at] != 0xFF) ++at;
        while (at < size && b[at] == 0xFF) ++at;
        if (at >= size) return false;
        unsigned char const marker = b[at++];
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;
        if (at + 2 > size) return false;
        unsigned const length = Be16(b + at);
        bool const frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 7 > size) return false;
            declared.height = Be16(b + at + 3);
            declared.width = Be16(b + at + 5);
            return true;
        }
        // A length below 2 covers no more than the length itself.
        at += length < 2 ? 2 : length;
    }
}

// Whether libjpeg takes the JPEG with bounded work and memory. Every scan
// makes it walk every block of the picture, so the scans of the whole file
// are counted as its marker reader finds them; a progressive file, or one
// whose first scan leaves out components, has it keep the coefficients of the
// whole picture beside the image.
bool JpegDecodeFits(Bytes b, size_t size) {
    namespace jpg = zuvo::gui::format::jpg;
    jpg::CJPEGMarkerWalk walk;
    walk.feed(b, size);
    if (walk.getScans() > jpg::MaxJPEGScans) return false;
    unsigned long long const image = 3ULL * walk.getWidth() * walk.getHeight();
    return image + static_cast<unsigned long long>(jpg::jpegCoefficientBytes(walk)) <= MaxPictureDecodeBytes;
}

bool BmpSize(Bytes b, size_t size, SDeclared& declared) {
    if (size < 26) return false;
    // wxWidgets reads 32 bits of width whatever the header, and cannot make
    // a picture of a negative one (it asserts).
    if (static_cast<int32_t>(Le32(b + 18)) < 0) return false;
    if (Le32(b + 14) == 12) {
        declared.width = Le16(b + 18);
        declared.height = Le16(b + 20);
    } else {
        // Negative heights run top-down.
        declared.width = static_cast<unsigned long long>(std::llabs(static_cast<int32_t>(Le32(b + 18))));
        declared.height = static_cast<unsigned long long>(std::llabs(static_cast<int32_t>(Le32(b + 22))));
    }
    return true;
}

// What the first directory says of the picture and of libtiff's buffers.
struct STiffFields {
    unsigned long long width = 0;
    unsigned long long height = 0;
    unsigned long long bits = 1;
    unsigned long long samples = 1;
    unsigned long long tileWidth = 0;
    unsigned long long tileHeight = 0;
    unsigned long long rowsPerStrip = 0;
    unsigned long long planar = 1;
};

// The first directory's fields, read as libtiff takes them (a byte, short or
// long; a tag given twice counts with its larger value); false for any other
// form.
bool TiffFields(Bytes b, size_t size, STiffFields& fields) {
    bool const little = b[0] == 'I';
    auto u16 = [b, little](size_t at) { return little ? Le16(b + at) : Be16(b + at); };
    auto u32 = [b, little](size_t at) { return little ? Le32(b + at) : Be32(b + at); };
    if (size < 8) return false;
    size_t const directory = u32(4);
    if (directory < 8 || directory > size - 2) return false;
    size_t const entries = u16(directory);
    if (entries * 12 > size - directory - 2) return false;
    for (size_t n = 0; n < entries; ++n) {
        size_t const entry = directory + 2 + n * 12;
        unsigned const tag = u16(entry);
        unsigned long long* value = tag == 256   ? &fields.width
                                    : tag == 257 ? &fields.height
                                    : tag == 258 ? &fields.bits
                                    : tag == 277 ? &fields.samples
                                    : tag == 278 ? &fields.rowsPerStrip
                                    : tag == 284 ? &fields.planar
                                    : tag == 322 ? &fields.tileWidth
                                    : tag == 323 ? &fields.tileHeight
                                                 : nullptr;
        if (value == nullptr) continue;
        unsigned const type = u16(entry + 2);
        size_t const unit = type == 1 ? 1 : type == 3 ? 2 : type == 4 ? 4 : 0;
        unsigned long const count = u32(entry + 4);
        // Bits per sample come once per sample, every other value once.
        if (unit == 0 || count == 0 || (tag != 258 && count != 1) || count > size / unit) return false;
        size_t at = entry + 8;
        if (count * unit > 4) {
            at = u32(entry + 8);
            if (at > size || count * unit > size - at) return false;
        }
        for (unsigned long i = 0; i < count; ++i, at += unit) {
            unsigned long long const one = unit == 1 ? b[at] : unit == 2 ? u16(at) : u32(at);
            *value = std::max(*value, one);
        }
    }
    return true;
}

// The first directory's width and length. Its tiles and the bits of a pixel
// size libtiff's buffers as well: a tile may cover more than the picture up
// to 2^20 pixels, and a pixel has at most 64 bits (four samples of 16).
bool TiffSize(Bytes b, size_t size, SDeclared& declared) {
    STiffFields f;
    if (!TiffFields(b, size, f)) return false;
    if (f.width == 0 || f.height == 0) return false;
    if (f.samples * f.bits > 64) return false;
    if ((f.tileWidth != 0 || f.tileHeight != 0) &&
        (f.tileWidth == 0 || f.tileHeight == 0 ||
         f.tileWidth * f.tileHeight > std::max(f.width * f.height, static_cast<unsigned long long>(1) << 20)))
        return false;
    declared.width = f.width;
    declared.height = f.height;
    return true;
}

// What wxWidgets' TIFF handler has libtiff take for a picture whose size
// passed: a raster of four bytes a pixel, and the buffer of one strip (its
// rows, or all rows when it names none) or tile of every sample; planes kept
// apart take at least four such buffers.
unsigned long long TiffDecodeBytes(Bytes b, size_t size) {
    STiffFields f;
    if (!TiffFields(b, size, f)) return 0;
    bool const tiled = f.tileWidth != 0 && f.tileHeight != 0;
    unsigned long long const across = tiled ? f.tileWidth : f.width;
    unsigned long long const down =
        tiled ? f.tileHeight : f.rowsPerStrip == 0 || f.rowsPerStrip > f.height ? f.height : f.rowsPerStrip;
    unsigned long long const planes = f.planar == 2 ? std::max<unsigned long long>(f.samples, 4) : f.samples;
    return down * planes * ((across * f.bits + 7) / 8) + f.width * f.height * 4;
}

void PutLe16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutLe32(std::string& out, size_t at, unsigned long value) {
    for (int n = 0; n < 4; ++n) out[at + n] = static_cast<char>((value >> (8 * n)) & 0xFF);
}

// The sub-blocks from at to their terminator; false when the bytes end first.
bool SkipSubBlocks(Bytes b, size_t size, size_t& at) {
    while (at < size) {
        size_t const length = b[at++];
        if (length == 0) return true;
        at += length;
    }
    return false;
}

// What a GIF's first picture holds, as found in its bytes.
struct SGifPicture {
    unsigned width = 0;
    unsigned height = 0;
    bool interlaced = false;
    // Its colour table (its own, else the screen's); null without one.
    Bytes table = nullptr;
    unsigned tableEntries = 0;
    // The graphic control extension before it, terminator included.
    std::string control;
    int codeSize = 0;
    // The bytes of its data sub-blocks, one after the other.
    std::string codes;
};

// GIF's minimum code sizes: literals of 2 to 8 bits.
int const MinGifCodeSize = 2;
int const MaxGifCodeSize = 8;
// The decoders' tables hold codes of up to 12 bits.
unsigned const GifTableCodes = 4096;
int const MaxGifCodeWidth = 12;

// A GIF's first picture. Bytes that start no block are passed over; the data
// of a picture cut short count as far as they go. False without a picture,
// without its minimum code size or with one outside 2 to 8.
bool GifFirstPicture(Bytes b, size_t size, SGifPicture& picture) {
    if (size < 13) return false;
    size_t at = 13;
    if (b[10] & 0x80) {
        picture.table = b + at;
        picture.tableEntries = 2u << (b[10] & 7);
        at += 3 * picture.tableEntries;
    }
    if (at > size) return false;
    while (at < size) {
        unsigned char const kind = b[at];
        if (kind == 0x3B) return false;
        if (kind == 0x21) {
            if (at + 2 > size) return false;
            size_t const start = at;
            at += 2;
            if (b[start + 1] == 0xF9 && at + 5 <= size && b[at] == 4)
                picture.control.assign(reinterpret_cast<char const*>(b + start), 7).push_back('\0');
            if (!SkipSubBlocks(b, size, at)) return false;
            continue;
        }
        if (kind != 0x2C) {
            ++at;
            continue;
        }
        if (at + 10 > size) return false;
        picture.width = Le16(b + at + 5);
        picture.height = Le16(b + at + 7);
        unsigned char const flags = b[at + 9];
        picture.interlaced = (flags & 0x40) != 0;
        at += 10;
        if (flags & 0x80) {
            picture.table = b + at;
            picture.tableEntries = 2u << (flags & 7);
            at += 3 * picture.tableEntries;
        }
        if (at >= size) return false;
        picture.codeSize = b[at++];
        if (picture.codeSize < MinGifCodeSize || picture.codeSize > MaxGifCodeSize) return false;
        while (at < size && b[at] != 0) {
            size_t const length = std::min<size_t>(b[at], size - at - 1);
            picture.codes.append(reinterpret_cast<char const*>(b + at + 1), length);
            at += 1 + length;
        }
        return true;
    }
    return false;
}

// The code of the width at the bit (first bit lowest) of the data, which
// hold it whole.
unsigned GifCodeAt(std::string const& data, size_t bit, int width) {
    unsigned long value = 0;
    size_t const first = bit / 8;
    for (size_t n = 0; n < 3 && first + n < data.size(); ++n)
        value |= static_cast<unsigned long>(static_cast<unsigned char>(data[first + n])) << (8 * n);
    return static_cast<unsigned>(value >> (bit % 8)) & ((1u << width) - 1);
}

// Writes codes after the bits kept, first bit lowest.
class CGifCodeWriter {
public:
    CGifCodeWriter(std::string& out, size_t bits) : m_out(out), m_bits(bits) {}

    void put(unsigned code, int width) {
        for (int n = 0; n < width; ++n, ++m_bits) {
            if (m_bits % 8 == 0) m_out.push_back('\0');
            if ((code >> n) & 1) m_out.back() = static_cast<char>(m_out.back() | (1 << (m_bits % 8)));
        }
    }

private:
    std::string& m_out;
    size_t m_bits;
};

// The codes of a picture of that many pixels as an LZW decoder is to take
// them: up to the code that completes the picture, and where the data end
// before (at their end, at an end code, or at a code the decoder would not
// know: one past its next free entry, or an entry right after a clear code),
// the pixels still missing in one colour. wxWidgets' decoder leaves missing
// pixels as it found its memory, reads codes it does not know as it can, and
// reads on past the end code into the following blocks.
std::string GifCodesForHandler(std::string const& data, int codeSize, long long pixels, unsigned fill) {
    unsigned const clear = 1u << codeSize;
    unsigned const end = clear + 1;
    // The number of pixels of each code's string.
    std::vector<unsigned> lengths(GifTableCodes, 1);
    unsigned next = clear + 2;
    int width = codeSize + 1;
    long long last = -1;
    long long written = 0;
    size_t const bits = data.size() * 8;
    size_t at = 0;
    while (written < pixels && at + static_cast<size_t>(width) <= bits) {
        unsigned const code = GifCodeAt(data, at, width);
        if (code == clear) {
            at += static_cast<size_t>(width);
            next = clear + 2;
            width = codeSize + 1;
            last = -1;
            continue;
        }
        unsigned length = 0;
        if (code < clear) length = 1;
        else if (code > end && code < next) length = lengths[code];
        else if (code == next && last >= 0) length = lengths[static_cast<size_t>(last)] + 1;
        else break;
        at += static_cast<size_t>(width);
        written += length;
        // A full table takes no more entries until the next clear code.
        if (last >= 0 && next < GifTableCodes) {
            lengths[next] = lengths[static_cast<size_t>(last)] + 1;
            ++next;
            if (next > (1u << width) - 1 && width < MaxGifCodeWidth) ++width;
        }
        last = code;
    }
    std::string out(data, 0, (at + 7) / 8);
    if (at % 8 != 0) out.back() = static_cast<char>(out.back() & ((1 << (at % 8)) - 1));
    // The rest in runs of one more pixel each, a clear code before the
    // table fills.
    CGifCodeWriter writer(out, at);
    long long left = pixels - written;
    while (left > 0) {
        writer.put(clear, width);
        next = clear + 2;
        width = codeSize + 1;
        writer.put(fill, width);
        --left;
        long long run = 1;
        while (left > run && next + 1 < GifTableCodes) {
            writer.put(next, width);
            ++run;
            left -= run;
            ++next;
            if (next > (1u << width) - 1 && width < MaxGifCodeWidth) ++width;
        }
    }
    return out;
}

// The GIF wxWidgets is given of a first picture, written afresh: a GIF87a
// (wxWidgets reads one picture of it) of a screen of the picture's size, the
// control extension, the picture with a table of all 256 colours (those it
// does not declare black: wxWidgets takes a colour of any index from its
// table), its codes made whole (GifCodesForHandler) in blocks of 255 bytes,
// the block terminator and the trailer.
std::string GifForHandler(SGifPicture const& picture) {
    std::string gif = "GIF87a";
    PutLe16(gif, picture.width);
    PutLe16(gif, picture.height);
    gif.append(3, '\0');
    gif += picture.control;
    gif.push_back(',');
    gif.append(4, '\0');
    PutLe16(gif, picture.width);
    PutLe16(gif, picture.height);
    gif.push_back(static_cast<char>(0x87 | (picture.interlaced ? 0x40 : 0)));
    size_t const table = gif.size();
    gif.append(3 * 256, '\0');
    if (picture.table != nullptr)
        std::memcpy(&gif[table], picture.table, 3 * std::min(picture.tableEntries, 256u));
    gif.push_back(static_cast<char>(picture.codeSize));
    // Missing pixels take the transparent colour where there is one.
    unsigned fill = 0;
    if (picture.control.size() > 6 && (picture.control[3] & 1) != 0)
        fill = static_cast<unsigned char>(picture.control[6]);
    if (fill >= (1u << picture.codeSize)) fill = 0;
    std::string const codes = GifCodesForHandler(
        picture.codes, picture.codeSize, static_cast<long long>(picture.width) * picture.height, fill);
    for (size_t at = 0; at < codes.size(); at += 255) {
        size_t const length = std::min<size_t>(255, codes.size() - at);
        gif.push_back(static_cast<char>(length));
        gif.append(codes, at, length);
    }
    gif.push_back('\0');
    gif.push_back('\x3B');
    return gif;
}

// The pixels of a BMP's runs (8 bits an index, or 4 in pairs of one byte),
// unpacked into rows of 8-bit indices, each padded to 4 bytes, in the order
// the runs give them. Pixels outside the picture are dropped; pixels the
// runs leave out have index 0.
std::string BmpRunsUnpacked(Bytes runs, size_t size, bool four, long width, long height, size_t rowBytes) {
    std::string rows(rowBytes * static_cast<size_t>(height), '\0');
    long x = 0;
    long y = 0;
    auto put = [&](unsigned index) {
        if (x < width && y < height)
            rows[static_cast<size_t>(y) * rowBytes + static_cast<size_t>(x)] = static_cast<char>(index);
        ++x;
    };
    // Of 4-bit runs, the high half of a byte first.
    auto nibbleOrByte = [four](unsigned value, unsigned n) {
        return four ? (n % 2 == 0 ? value >> 4 : value & 15) : value;
    };
    size_t at = 0;
    while (at + 2 <= size && y < height) {
        unsigned const count = runs[at];
        unsigned const value = runs[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned n = 0; n < count; ++n) put(nibbleOrByte(value, n));
        } else if (value == 0) {
            // End of a row.
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            // A move to the right and to later rows.
            if (at + 2 > size) break;
            x += runs[at];
            y += runs[at + 1];
            at += 2;
        } else {
            // Pixels as they are, padded to two bytes.
            size_t const bytes = four ? (value + 1) / 2 : value;
            for (unsigned n = 0; n < value && at + (four ? n / 2 : n) < size; ++n)
                put(nibbleOrByte(runs[at + (four ? n / 2 : n)], n));
            at += bytes + (bytes & 1);
        }
    }
    return rows;
}

// A BMP as wxWidgets' BMP handler (3.2) is to read it. Of pixels of 1, 4 or
// 8 bits it takes the colours from a table of as many entries as the header
// declares and reads past that table for a higher index; compressed pixels
// (runs of 4 or 8 bits) it writes past its rows. Such a picture is given to
// it as a copy (in copy) with a table of every index, those not declared
// black, and its runs unpacked into 8-bit pixels. The handler reads headers
// of 40 bytes or more, its table right after the header and the pixels where
// the file header says, or after the table when that lies before; headers and
// kinds it refuses are left to it (copy empty). False, refused: runs whose
// table or size cannot be read, or whose rows would take more bytes than
// MaxPicturePixels.
bool BmpForHandler(Bytes b, size_t size, std::string& copy) {
    copy.clear();
    if (size < 54) return true;
    unsigned long const header = Le32(b + 14);
    unsigned const bits = Le16(b + 28);
    unsigned long const compression = Le32(b + 30);
    unsigned long const used = Le32(b + 46);
    if (header < 40 || (bits != 1 && bits != 4 && bits != 8)) return true;
    unsigned const entries = 1u << bits;
    bool const runs = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    if ((compression != 0 && !runs) || used > entries) return true;
    unsigned const declared = used == 0 ? entries : static_cast<unsigned>(used);
    if (declared == entries && !runs) return true;
    if (header > size - 14 || 4 * static_cast<size_t>(declared) > size - 14 - header) return !runs;
    size_t const table = 14 + header;
    size_t const pixels = std::min<size_t>(size, std::max<size_t>(Le32(b + 10), table + 4 * declared));
    unsigned const copied = runs ? 256 : entries;
    copy.assign(reinterpret_cast<char const*>(b), table);
    copy.append(reinterpret_cast<char const*>(b + table), 4 * declared);
    copy.append(4 * static_cast<size_t>(copied - declared), '\0');
    if (runs) {
        long const width = static_cast<int32_t>(Le32(b + 18));
        long const height = std::labs(static_cast<int32_t>(Le32(b + 22)));
        if (width <= 0 || height <= 0) {
            copy.clear();
            return false;
        }
        size_t const rowBytes = (static_cast<size_t>(width) + 3) & ~size_t(3);
        // Rows of a few pixels take 4 bytes each: no more than a byte a
        // pixel of the limit.
        if (rowBytes * static_cast<size_t>(height) > static_cast<size_t>(MaxPicturePixels)) {
            copy.clear();
            return false;
        }
        copy += BmpRunsUnpacked(b + pixels, size - pixels, bits == 4, width, height, rowBytes);
        copy[28] = 8;
        copy[29] = 0;
        PutLe32(copy, 30, 0);
        PutLe32(copy, 34, static_cast<unsigned long>(rowBytes * static_cast<size_t>(height)));
    } else {
        copy.append(reinterpret_cast<char const*>(b + pixels), size - pixels);
    }
    PutLe32(copy, 2, static_cast<unsigned long>(copy.size()));
    PutLe32(copy, 10, static_cast<unsigned long>(table + 4 * static_cast<size_t>(copied)));
    PutLe32(copy, 46, copied);
    return true;
}

// What a handler is given of a GIF (its first picture written afresh) or a
// BMP (a copy where BmpForHandler makes one): b and size then name the copy,
// kept in copy. False when the bytes are refused.
bool CopyForHandler(wxBitmapType shown, SGifPicture const& gif, Bytes& b, size_t& size, std::string& copy) {
    if (shown == wxBITMAP_TYPE_GIF) {
        copy = GifForHandler(gif);
    } else if (shown == wxBITMAP_TYPE_BMP) {
        if (!BmpForHandler(b, size, copy)) return false;
    }
    if (!copy.empty()) {
        b = reinterpret_cast<Bytes>(copy.data());
        size = copy.size();
    }
    return true;
}

} // namespace

wxBitmapType PictureTypeOf(void const* bytes, size_t size) {
    Bytes const b = static_cast<Bytes>(bytes);
    if (b == nullptr) return wxBITMAP_TYPE_INVALID;
    if (StartsWith(b, size, "\x89PNG\r\n\x1a\n", 8)) return wxBITMAP_TYPE_PNG;
    if (StartsWith(b, size, "\xFF\xD8", 2)) return wxBITMAP_TYPE_JPEG;
    if (StartsWith(b, size, "GIF87a", 6) || StartsWith(b, size, "GIF89a", 6)) return wxBITMAP_TYPE_GIF;
    if (StartsWith(b, size, "BM", 2)) return wxBITMAP_TYPE_BMP;
    if (StartsWith(b, size, "II*\0", 4) || StartsWith(b, size, "MM\0*", 4)) return wxBITMAP_TYPE_TIFF;
    return wxBITMAP_TYPE_INVALID;
}

namespace {

// Whether the decoder of a picture whose size passed takes a bounded part of
// the memory and work: JPEG and TIFF files of that size may still ask for
// more.
bool DecodeFits(wxBitmapType shown, Bytes b, size_t size) {
    if (shown == wxBITMAP_TYPE_JPEG) return JpegDecodeFits(b, size);
    if (shown == wxBITMAP_TYPE_TIFF) return TiffDecodeBytes(b, size) <= MaxPictureDecodeBytes;
    return true;
}

// What is looked at before decoding: the type the first bytes show (the type
// asked for unless that is any type), whole PNG chunks and the size the
// header declares. False when the bytes are refused (tooLarge then set for a
// picture refused for its size); else shown holds their type and b and size
// the bytes to decode (of a GIF its first picture alone, of some BMPs a copy,
// kept in alone: CopyForHandler).
bool Examine(Bytes& b, size_t& size, wxBitmapType type, wxBitmapType& shown, std::string& alone, wxSize& tooLarge) {
    shown = PictureTypeOf(b, size);
    if (shown == wxBITMAP_TYPE_INVALID || (type != wxBITMAP_TYPE_ANY && type != shown)) return false;
    if (!zuvo::gui::format::mng::hasWholePNGChunks(b, size)) return false;
    SDeclared declared;
    SGifPicture gif;
    bool read = false;
    switch (shown) {
        case wxBITMAP_TYPE_PNG: read = PngSize(b, size, declared); break;
        case wxBITMAP_TYPE_JPEG: read = JpegSize(b, size, declared); break;
        case wxBITMAP_TYPE_BMP: read = BmpSize(b, size, declared); break;
        case wxBITMAP_TYPE_TIFF: read = TiffSize(b, size, declared); break;
        default:
            read = GifFirstPicture(b, size, gif);
            declared.width = gif.width;
            declared.height = gif.height;
            break;
    }
    if (!read || declared.width == 0 || declared.height == 0 || declared.width > INT_MAX ||
        declared.height > INT_MAX)
        return false;
    if (declared.width * declared.height > static_cast<unsigned long long>(MaxPicturePixels)) {
        tooLarge = wxSize(static_cast<int>(declared.width), static_cast<int>(declared.height));
        return false;
    }
    return DecodeFits(shown, b, size) && CopyForHandler(shown, gif, b, size, alone);
}

} // namespace

bool IsAcceptedPicture(void const* bytes, size_t size, wxBitmapType type) {
    Bytes b = static_cast<Bytes>(bytes);
    wxBitmapType shown = wxBITMAP_TYPE_INVALID;
    std::string alone;
    wxSize tooLarge;
    return Examine(b, size, type, shown, alone, tooLarge);
}

SPicture DecodePicture(void const* bytes, size_t size, wxBitmapType type) {
    SPicture picture;
    Bytes b = static_cast<Bytes>(bytes);
    wxBitmapType shown = wxBITMAP_TYPE_INVALID;
    std::string alone;
    if (!Examine(b, size, type, shown, alone, picture.tooLarge)) return picture;
    wxMemoryInputStream in(b, size);
    wxLogNull quiet;
    picture.image.LoadFile(in, shown);
    // The decoded size counts too, should a header have said something else.
    if (picture.image.IsOk() && static_cast<long long>(picture.image.GetWidth()) * picture.image.GetHeight() >
                                    MaxPicturePixels)
        picture.image = wxImage();
    return picture;
}

SPicture LoadPictureFile(wxString const& path) {
    unsigned long long length = 0;
    int const fd = OpenRegularFile(path, length);
    if (fd < 0) return SPicture();
    std::string bytes;
    bool ok = length <= MaxPictureFileBytes && ReadBytes(fd, bytes, SignatureBytes) &&
              PictureTypeOf(bytes.data(), bytes.size()) != wxBITMAP_TYPE_INVALID;
    if (ok) {
        bytes.reserve(static_cast<size_t>(length) + 1);
        // One byte past the limit tells a file that grew beyond it.
        ok = ReadBytes(fd, bytes, MaxPictureFileBytes + 1 - bytes.size()) && bytes.size() <= MaxPictureFileBytes;
    }
    ::close(fd);
    if (!ok) return SPicture();
    return DecodePicture(bytes.data(), bytes.size());
}

} // namespace wxutil
