#include "zuvo/gui/format/mng/PNGStill.h"

#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <new>

#include <png.h>
#include <zlib.h>

#include "zuvo/gui/ImageLimits.h"
#include "zuvo/gui/format/mng/MNGCanvas.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

namespace {

constexpr size_t SignatureBytes = 8;
// Length, type and CRC around the data of a chunk.
constexpr size_t FrameBytes = 12;
constexpr uint32_t MaxChunkLength = 0x7fffffffu;

uint32_t bigEndian32(unsigned char const* bytes) {
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

bool isType(unsigned char const* chunk, char const* type) {
    return std::memcmp(chunk + 4, type, 4) == 0;
}

// What the layout check learns of a plain file.
struct Layout {
    uint32_t width;
    uint32_t height;
    int depth;
    int colorType;
    bool alpha;        // an alpha channel or a tRNS chunk
    size_t idatBegin;  // where the first IDAT chunk starts
    size_t idatEnd;    // just after the last one
    uint32_t idatBytes;
};

// Whether the chunks lie as in a plain file (see decodePlainPNG); their CRCs
// are checked apart.
bool findPlainLayout(unsigned char const* bytes, size_t size, Layout& layout) {
    static unsigned char const signature[SignatureBytes] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < SignatureBytes || std::memcmp(bytes, signature, SignatureBytes) != 0) return false;
    enum { Header, BeforePalette, AfterPalette, AfterTransparency, InData, Ended } stage = Header;
    uint32_t paletteEntries = 0;
    bool seenSRGB = false;
    bool seenPHYs = false;
    bool seenTIME = false;
    uint64_t idatBytes = 0;
    for (size_t at = SignatureBytes; at < size;) {
        if (stage == Ended || size - at < FrameBytes) return false;
        unsigned char const* chunk = bytes + at;
        uint32_t const length = bigEndian32(chunk);
        if (length > MaxChunkLength || size - at - FrameBytes < length) return false;
        bool const idat = isType(chunk, "IDAT");
        if (stage == InData && !idat && !isType(chunk, "IEND")) return false;
        if (stage == Header) {
            if (!isType(chunk, "IHDR") || length != 13) return false;
            layout.width = bigEndian32(chunk + 8);
            layout.height = bigEndian32(chunk + 12);
            layout.depth = chunk[16];
            layout.colorType = chunk[17];
            layout.alpha = (layout.colorType & PNG_COLOR_MASK_ALPHA) != 0;
            // Interlaced pictures stay with libmng.
            if (layout.depth > 8 || chunk[20] != PNG_INTERLACE_NONE) return false;
            stage = BeforePalette;
        } else if (isType(chunk, "sRGB")) {
            if (stage != BeforePalette || seenSRGB || length != 1) return false;
            seenSRGB = true;
        } else if (isType(chunk, "pHYs")) {
            if (seenPHYs || length != 9) return false;
            seenPHYs = true;
        } else if (isType(chunk, "tIME")) {
            if (seenTIME || length != 7) return false;
            seenTIME = true;
        } else if (isType(chunk, "PLTE")) {
            // libmng refuses indices past the palette: only full palettes here.
            if (stage != BeforePalette || layout.colorType != PNG_COLOR_TYPE_PALETTE ||
                length != 3u << layout.depth) {
                return false;
            }
            paletteEntries = length / 3;
            stage = AfterPalette;
        } else if (isType(chunk, "tRNS")) {
            bool fits = false;
            if (layout.colorType == PNG_COLOR_TYPE_PALETTE) {
                fits = stage == AfterPalette && length >= 1 && length <= paletteEntries;
            } else if (stage == BeforePalette) {
                fits = (layout.colorType == PNG_COLOR_TYPE_GRAY && length == 2) ||
                       (layout.colorType == PNG_COLOR_TYPE_RGB && length == 6);
            }
            if (!fits) return false;
            layout.alpha = true;
            stage = AfterTransparency;
        } else if (idat) {
            // libmng refuses empty IDAT chunks.
            if (length == 0) return false;
            if (stage != InData) {
                if (layout.colorType == PNG_COLOR_TYPE_PALETTE && paletteEntries == 0) return false;
                layout.idatBegin = at;
                stage = InData;
            }
            idatBytes += length;
            layout.idatEnd = at + FrameBytes + length;
        } else if (isType(chunk, "IEND")) {
            if (stage != InData || length != 0) return false;
            stage = Ended;
        } else {
            return false;
        }
        at += FrameBytes + length;
    }
    if (stage != Ended || idatBytes > MaxChunkLength) return false;
    layout.idatBytes = static_cast<uint32_t>(idatBytes);
    return true;
}

// The file as libpng reads it: its IDAT chunks joined into one, so that libpng
// inflates the whole stream, zlib's checksum at its end included, however the
// data were split (it stops at the chunk where the pixels end otherwise). The
// CRCs were checked before; libpng is told not to check them again.
struct Source {
    enum Part { Head, JoinedHeader, Data, Tail, Done };

    unsigned char const* bytes;
    size_t size;
    Layout layout;
    unsigned char joinedHeader[8];
    Part part;
    // Position in the file (Head, Data, Tail) or in the joined header.
    size_t at;
    // Data bytes left in the current IDAT chunk.
    size_t chunkLeft;
    bool warned;

    size_t available() const {
        switch (part) {
        case Head: return layout.idatBegin - at;
        case JoinedHeader: return sizeof joinedHeader - at;
        case Data: return chunkLeft;
        case Tail: return size - at;
        default: return 0;
        }
    }

    // To the next part, or the next IDAT chunk, once the current is read.
    void advance() {
        switch (part) {
        case Head:
            part = JoinedHeader;
            at = 0;
            break;
        case JoinedHeader:
            part = Data;
            at = layout.idatBegin;
            enterChunk();
            break;
        case Data:
            at += 4;  // the chunk's CRC
            if (at == layout.idatEnd) {
                // The last IDAT's CRC stands for the joined chunk's; IEND follows.
                part = Tail;
                at -= 4;
            } else {
                enterChunk();
            }
            break;
        default:
            part = Done;
        }
    }

    void enterChunk() {
        chunkLeft = bigEndian32(bytes + at);
        at += 8;
    }
};

void readSource(png_structp png, png_bytep out, png_size_t count) {
    Source& source = *static_cast<Source*>(png_get_io_ptr(png));
    while (count > 0) {
        size_t const available = source.available();
        if (source.part == Source::Done) png_error(png, "read past the end");
        size_t const n = count < available ? count : available;
        unsigned char const* from =
            source.part == Source::JoinedHeader ? source.joinedHeader + source.at : source.bytes + source.at;
        std::memcpy(out, from, n);
        out += n;
        count -= n;
        source.at += n;
        if (source.part == Source::Data) source.chunkLeft -= n;
        if (n == available) source.advance();
    }
}

[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp png, png_const_charp) {
    static_cast<Source*>(png_get_error_ptr(png))->warned = true;
}

// One decode: libpng's objects, freed by the destructor.
struct Decoder {
    png_structp png;
    png_infop info;
    Source source;

    Decoder() : png(nullptr), info(nullptr) { std::memset(&source, 0, sizeof source); }
    ~Decoder() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    Decoder(Decoder const&) = delete;
    Decoder& operator=(Decoder const&) = delete;
};

// Reads the rows into the canvas as 8-bit RGBA; false when libpng gave up or
// warned. A libpng error jumps back here: this frame and the read callback
// hold only plain values while libpng runs, so the jump skips no destructor.
bool runDecoder(Decoder& d, unsigned char* canvas, size_t lineBytes) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    Layout const& layout = d.source.layout;
    png_set_read_fn(d.png, &d.source, readSource);
    png_set_crc_action(d.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_read_info(d.png, d.info);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colorType = 0;
    int interlace = 0;
    png_get_IHDR(d.png, d.info, &width, &height, &depth, &colorType, &interlace, nullptr, nullptr);
    if (d.source.warned || width != layout.width || height != layout.height || depth != layout.depth ||
        colorType != layout.colorType || interlace != PNG_INTERLACE_NONE) {
        return false;
    }
    bool const transparency = png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
    if (transparency) png_set_tRNS_to_alpha(d.png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(d.png);
    if (!layout.alpha) png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(d.png, d.info);
    if (png_get_rowbytes(d.png, d.info) != lineBytes) return false;
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(d.png, canvas + y * lineBytes, nullptr);
    png_read_end(d.png, nullptr);
    return !d.source.warned && d.source.part == Source::Done;
}

// libmng draws nothing where alpha is 0: the zeroed canvas shows there.
void clearTransparentPixels(unsigned char* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        if (pixels[3] == 0) pixels[0] = pixels[1] = pixels[2] = 0;
    }
}

} // namespace

bool hasIntactChunks(unsigned char const* bytes, int64_t size) {
    if (size < static_cast<int64_t>(SignatureBytes)) return false;
    size_t const end = static_cast<size_t>(size);
    size_t at = SignatureBytes;
    while (at < end) {
        if (end - at < FrameBytes) return false;
        uint32_t const length = bigEndian32(bytes + at);
        if (length > MaxChunkLength || end - at - FrameBytes < length) return false;
        uLong const crc = crc32(0L, bytes + at + 4, static_cast<uInt>(length) + 4);
        if (crc != bigEndian32(bytes + at + 8 + length)) return false;
        at += FrameBytes + length;
    }
    return true;
}

PT<IImage> decodePlainPNG(IMemoryBlock const* data) {
    if (!data || data->getSize() <= 0) return nullptr;
    Decoder d;
    Source& source = d.source;
    source.bytes = static_cast<unsigned char const*>(data->getData());
    source.size = static_cast<size_t>(data->getSize());
    Layout& layout = source.layout;
    if (!findPlainLayout(source.bytes, source.size, layout)) return nullptr;
    if (layout.width == 0 || layout.height == 0 || !isDecodedImageAllowed(layout.width, layout.height, 4)) {
        return nullptr;
    }
    if (!hasIntactChunks(source.bytes, data->getSize())) return nullptr;
    source.joinedHeader[0] = static_cast<unsigned char>(layout.idatBytes >> 24);
    source.joinedHeader[1] = static_cast<unsigned char>(layout.idatBytes >> 16);
    source.joinedHeader[2] = static_cast<unsigned char>(layout.idatBytes >> 8);
    source.joinedHeader[3] = static_cast<unsigned char>(layout.idatBytes);
    std::memcpy(source.joinedHeader + 4, "IDAT", 4);
    source.part = Source::Head;

    int const width = static_cast<int>(layout.width);
    int const height = static_cast<int>(layout.height);
    P<CMNGCanvasImage> canvas;
    try {
        canvas = newObj<CMNGCanvasImage>(CSize(width, height));
    } catch (std::bad_alloc const&) {
        // libmng tries again and reports the failure as it always has.
        return nullptr;
    }
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
    if (!d.png) return nullptr;
    d.info = png_create_info_struct(d.png);
    if (!d.info) return nullptr;
    size_t const lineBytes = static_cast<size_t>(width) * 4;
    unsigned char* pixels = canvas->getRGBADataBlock();
    if (!runDecoder(d, pixels, lineBytes)) return nullptr;
    if (layout.alpha) clearTransparentPixels(pixels, static_cast<size_t>(width) * static_cast<size_t>(height));
    return PT<IImage>(canvas);
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
