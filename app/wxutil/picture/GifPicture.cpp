#include "wxutil/picture/GifPicture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace wxutil {
namespace picture {

namespace {

// The sub-blocks from at to their terminator; false when the bytes end first.
bool SkipSubBlocks(Bytes b, size_t size, size_t& at) {
    while (at < size) {
        size_t const length = b[at++];
        if (length == 0) return true;
        at += length;
    }
    return false;
}

// GIF's minimum code sizes: literals of 2 to 8 bits.
int const MinGifCodeSize = 2;
int const MaxGifCodeSize = 8;
// The decoders' tables hold codes of up to 12 bits.
unsigned const GifTableCodes = 4096;
int const MaxGifCodeWidth = 12;
// The pixels a picture's data may leave out: up to three times those they
// fill, and a few more.
long long const MaxGifFillFactor = 3;
long long const MaxGifFillPixels = 1 << 16;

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

// How far an LZW decoder takes a picture's codes: the pixels they fill (up to
// the picture's), the bits read and the code width there.
struct SGifCodesRead {
    long long pixels = 0;
    size_t bits = 0;
    int width = 0;
};

// Reads codes up to the code that completes the picture of that many pixels,
// or where the data end before: at their end, at an end code, or at a code
// the decoder would not know (one past its next free entry, or an entry
// right after a clear code).
SGifCodesRead ReadGifCodes(std::string const& data, int codeSize, long long pixels) {
    unsigned const clear = 1u << codeSize;
    unsigned const end = clear + 1;
    // The number of pixels of each code's string.
    std::vector<unsigned> lengths(GifTableCodes, 1);
    unsigned next = clear + 2;
    SGifCodesRead read;
    read.width = codeSize + 1;
    long long last = -1;
    size_t const bits = data.size() * 8;
    while (read.pixels < pixels && read.bits + static_cast<size_t>(read.width) <= bits) {
        unsigned const code = GifCodeAt(data, read.bits, read.width);
        if (code == clear) {
            read.bits += static_cast<size_t>(read.width);
            next = clear + 2;
            read.width = codeSize + 1;
            last = -1;
            continue;
        }
        unsigned length = 0;
        if (code < clear) length = 1;
        else if (code > end && code < next) length = lengths[code];
        else if (code == next && last >= 0) length = lengths[static_cast<size_t>(last)] + 1;
        else break;
        read.bits += static_cast<size_t>(read.width);
        read.pixels += length;
        // A full table takes no more entries until the next clear code.
        if (last >= 0 && next < GifTableCodes) {
            lengths[next] = lengths[static_cast<size_t>(last)] + 1;
            ++next;
            if (next > (1u << read.width) - 1 && read.width < MaxGifCodeWidth) ++read.width;
        }
        last = code;
    }
    read.pixels = std::min(read.pixels, pixels);
    return read;
}

// The codes of a picture of that many pixels as an LZW decoder is to take
// them: up to the code that completes the picture (ReadGifCodes), and where
// the data end before, the pixels still missing in one colour. wxWidgets'
// decoder leaves missing pixels as it found its memory, reads codes it does
// not know as it can, and reads on past the end code into the following
// blocks.
std::string GifCodesForHandler(std::string const& data, int codeSize, long long pixels, unsigned fill) {
    unsigned const clear = 1u << codeSize;
    SGifCodesRead const read = ReadGifCodes(data, codeSize, pixels);
    size_t const at = read.bits;
    int width = read.width;
    unsigned next = 0;
    long long const written = read.pixels;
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

} // namespace

SWalk WalkGif(Bytes b, size_t size, SGifPicture& picture) {
    SWalk walk;
    if (!GifFirstPicture(b, size, picture)) {
        walk.why = "a GIF without a first picture that has a minimum code size of 2 to 8";
        return walk;
    }
    walk.sized = true;
    walk.width = picture.width;
    walk.height = picture.height;
    // The handler decodes the whole picture: what the data leave out is
    // filled, within a bound that follows what they fill.
    long long const pixels = static_cast<long long>(picture.width) * picture.height;
    long long const filled = ReadGifCodes(picture.codes, picture.codeSize, pixels).pixels;
    if (pixels - filled > MaxGifFillFactor * filled + MaxGifFillPixels)
        walk.why = "a GIF whose first picture's data fill " + std::to_string(filled) + " of its " +
                   std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels";
    return walk;
}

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

namespace {

// The copy giflib reads.
struct SGifBytes {
    std::string const* bytes;
    size_t at = 0;
};

extern "C" int GifRead(GifFileType* gif, GifByteType* data, int length) {
    SGifBytes* in = static_cast<SGifBytes*>(gif->UserData);
    if (length <= 0 || in->at >= in->bytes->size()) return 0;
    size_t const count = std::min<size_t>(static_cast<size_t>(length), in->bytes->size() - in->at);
    std::memcpy(data, in->bytes->data() + in->at, count);
    in->at += count;
    return static_cast<int>(count);
}

struct SGifRead {
    GifFileType* gif = nullptr;

    ~SGifRead() {
        int error = 0;
        if (gif != nullptr) DGifCloseFile(gif, &error);
    }
};

// giflib at the first picture's rows; false when it cannot be.
bool StartGifRows(SGifRead& read) {
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(read.gif, &record) == GIF_ERROR) return false;
        if (record == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(read.gif) != GIF_ERROR;
        if (record != EXTENSION_RECORD_TYPE) return false;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(read.gif, &code, &block) == GIF_ERROR) return false;
        while (block != nullptr)
            if (DGifGetExtensionNext(read.gif, &block) == GIF_ERROR) return false;
    }
}

} // namespace

bool GifReduced(SGifPicture const& picture, int shift, wxRect const& part, SPictureScan* scan, wxImage& image) {
    image = wxImage();
    if (picture.width == 0 || picture.height == 0) return false;
    std::string const copy = GifForHandler(picture);
    SGifBytes in{&copy};
    SGifRead read;
    int error = 0;
    read.gif = DGifOpen(&in, GifRead, &error);
    if (read.gif == nullptr || !StartGifRows(read)) return false;
    int const width = static_cast<int>(picture.width);
    int const height = static_cast<int>(picture.height);
    if (read.gif->Image.Width != width || read.gif->Image.Height != height) return false;
    // The colours as the handler makes them of the copy's table of 256.
    unsigned char colours[3 * 256] = {};
    if (picture.table != nullptr) std::memcpy(colours, picture.table, 3 * std::min(picture.tableEntries, 256u));
    int transparent = -1;
    if (picture.control.size() > 6 && (picture.control[3] & 1) != 0)
        transparent = static_cast<unsigned char>(picture.control[6]);
    if (transparent >= 0) {
        for (int n = 0; n < 256; ++n) {
            unsigned char* c = colours + 3 * n;
            if (c[0] == 255 && c[1] == 0 && c[2] == 255) c[2] = 254;
        }
        colours[3 * transparent] = 255;
        colours[3 * transparent + 1] = 0;
        colours[3 * transparent + 2] = 255;
    }
    int const channels = transparent >= 0 ? 4 : 3;
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    std::vector<unsigned char> row(static_cast<size_t>(width) * channels);
    CLevelRows rows(width, height, shift, part, scan, true);
    auto give = [&](int y, GifPixelType const* indices) {
        unsigned char* out = row.data();
        for (int x = 0; x < width; ++x, out += channels) {
            unsigned const index = indices[x];
            std::memcpy(out, colours + 3 * index, 3);
            if (channels == 4) out[3] = static_cast<int>(index) == transparent ? 0 : 255;
        }
        return rows.Row(y, row.data(), channels);
    };
    if (!picture.interlaced) {
        for (int y = 0; y < height; ++y) {
            if (DGifGetLine(read.gif, line.data(), width) == GIF_ERROR) return false;
            if (!give(y, line.data())) break;
        }
    } else {
        // The first three passes give the even rows, the last the odd ones.
        std::vector<GifPixelType> evens(static_cast<size_t>((height + 1) / 2) * width);
        int const starts[4] = {0, 4, 2, 1};
        int const steps[4] = {8, 8, 4, 2};
        bool more = true;
        for (int pass = 0; pass < 4 && more; ++pass) {
            for (int y = starts[pass]; y < height && more; y += steps[pass]) {
                GifPixelType* even = y % 2 == 0 ? &evens[static_cast<size_t>(y / 2) * width] : nullptr;
                if (DGifGetLine(read.gif, even != nullptr ? even : line.data(), width) == GIF_ERROR) return false;
                if (even == nullptr) more = give(y - 1, &evens[static_cast<size_t>(y / 2) * width]) &&
                                             give(y, line.data());
            }
        }
        if (more && height % 2 == 1) give(height - 1, &evens[static_cast<size_t>(height / 2) * width]);
    }
    image = rows.Finish();
    return image.IsOk();
}

bool GifWhole(SGifPicture const& picture, wxImage& image) {
    if (!GifReduced(picture, 0, wxRect(), nullptr, image)) return false;
    bool const transparent = picture.control.size() > 6 && (picture.control[3] & 1) != 0;
    // Its alpha is 0 or 255, 0 at the transparent colour's magenta.
    if (image.HasAlpha()) image.ClearAlpha();
    if (transparent) image.SetMaskColour(255, 0, 255);
    return true;
}

} // namespace picture
} // namespace wxutil
