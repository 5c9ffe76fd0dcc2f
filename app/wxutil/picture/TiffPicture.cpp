#include "wxutil/picture/TiffPicture.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <tiffio.h>

namespace wxutil {
namespace picture {

namespace {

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

} // namespace

SWalk WalkTiff(Bytes b, size_t size, unsigned long long decodeBytes) {
    SWalk walk;
    STiffFields f;
    if (!TiffFields(b, size, f)) {
        walk.why = "a TIFF whose first directory cannot be read";
        return walk;
    }
    if (f.width == 0 || f.height == 0) {
        walk.why = "a TIFF without its width and length";
        return walk;
    }
    if (f.samples * f.bits > 64) {
        walk.why = "a TIFF of more than 64 bits a pixel";
        return walk;
    }
    if ((f.tileWidth != 0 || f.tileHeight != 0) &&
        (f.tileWidth == 0 || f.tileHeight == 0 ||
         f.tileWidth * f.tileHeight > std::max(f.width * f.height, static_cast<unsigned long long>(1) << 20))) {
        walk.why = "a TIFF of tiles larger than its picture";
        return walk;
    }
    walk.sized = true;
    walk.width = f.width;
    walk.height = f.height;
    bool const tiled = f.tileWidth != 0 && f.tileHeight != 0;
    unsigned long long const across = tiled ? f.tileWidth : f.width;
    unsigned long long const down =
        tiled ? f.tileHeight : f.rowsPerStrip == 0 || f.rowsPerStrip > f.height ? f.height : f.rowsPerStrip;
    unsigned long long const planes = f.planar == 2 ? std::max<unsigned long long>(f.samples, 4) : f.samples;
    if (down * planes * ((across * f.bits + 7) / 8) + f.width * f.height * 4 > decodeBytes)
        walk.why = "a TIFF whose decoder would take more than " + std::to_string(decodeBytes >> 20) + " MiB";
    return walk;
}

namespace {

// The bytes libtiff reads, as a file of its own.
struct STiffBytes {
    Bytes bytes;
    size_t size;
    toff_t at = 0;
};

extern "C" tsize_t TiffRead(thandle_t handle, tdata_t data, tsize_t length) {
    STiffBytes* in = static_cast<STiffBytes*>(handle);
    if (length <= 0 || in->at >= in->size) return 0;
    size_t const count = std::min<size_t>(static_cast<size_t>(length), in->size - static_cast<size_t>(in->at));
    std::memcpy(data, in->bytes + in->at, count);
    in->at += count;
    return static_cast<tsize_t>(count);
}

extern "C" tsize_t TiffWrite(thandle_t, tdata_t, tsize_t) {
    return -1;
}

extern "C" toff_t TiffSeek(thandle_t handle, toff_t offset, int whence) {
    STiffBytes* in = static_cast<STiffBytes*>(handle);
    toff_t const from = whence == SEEK_CUR ? in->at : whence == SEEK_END ? in->size : 0;
    if (offset > ~toff_t(0) - from) return ~toff_t(0);
    in->at = from + offset;
    return in->at;
}

extern "C" int TiffClose(thandle_t) {
    return 0;
}

extern "C" toff_t TiffSize(thandle_t handle) {
    return static_cast<STiffBytes*>(handle)->size;
}

extern "C" int TiffMap(thandle_t, tdata_t*, toff_t*) {
    return 0;
}

extern "C" void TiffUnmap(thandle_t, tdata_t, toff_t) {}

// libtiff's errors and warnings are kept from its global handlers (which
// print them, or hand them to wxWidgets' log).
extern "C" int TiffQuiet(TIFF*, void*, char const*, char const*, va_list) {
    return 1;
}

uint64_t const BandPixels = uint64_t(1) << 20;

// Owns what libtiff was given.
struct STiffRead {
    TIFF* tif = nullptr;
    TIFFRGBAImage image;
    bool begun = false;

    ~STiffRead() {
        if (begun) TIFFRGBAImageEnd(&image);
        if (tif != nullptr) TIFFClose(tif);
    }
};

// Whether wxWidgets' handler gives the picture alpha.
bool HandlerAlpha(TIFF* tif) {
    uint16_t samples = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    uint16_t extra = 0;
    uint16_t* kinds = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extra, &kinds);
    uint16_t photometric = 0;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISWHITE;
    if (extra >= 1 && kinds != nullptr)
        return (kinds[0] == EXTRASAMPLE_UNSPECIFIED && samples > 3) || kinds[0] == EXTRASAMPLE_ASSOCALPHA ||
               kinds[0] == EXTRASAMPLE_UNASSALPHA;
    return extra == 0 && samples == 4 && photometric == PHOTOMETRIC_RGB;
}

} // namespace

bool TiffReduced(Bytes b, size_t size, unsigned long long decodeBytes, int shift, wxRect const& part,
                 SPictureScan* scan, wxImage& image) {
    image = wxImage();
    STiffBytes in{b, size};
    STiffRead read;
    TIFFOpenOptions* const options = TIFFOpenOptionsAlloc();
    if (options == nullptr) return false;
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffQuiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffQuiet, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(decodeBytes));
    read.tif = TIFFClientOpenExt("picture", "rm", &in, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize, TiffMap,
                                 TiffUnmap, options);
    TIFFOpenOptionsFree(options);
    if (read.tif == nullptr) return false;
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(read.tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(read.tif, TIFFTAG_IMAGELENGTH, &height) ||
        width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX ||
        static_cast<unsigned long long>(width) * height > decodeBytes / 4)
        return false;
    bool const alpha = HandlerAlpha(read.tif);
    char message[1024] = "";
    if (!TIFFRGBAImageOK(read.tif, message)) return false;
    // A strip or tile that does not decode stops the decode.
    if (!TIFFRGBAImageBegin(&read.image, read.tif, 1, message)) return false;
    read.begun = true;
    if (read.image.width != width || read.image.height != height) return false;
    // Asked for the file's own orientation, libtiff turns nothing: each band
    // comes in the file's order. The handler shows what libtiff turns to the
    // top left (an orientation it does not know as the bottom left): the
    // rows from the bottom, or each row from the right, where the file says.
    int const orientation = read.image.orientation;
    read.image.req_orientation = static_cast<uint16_t>(orientation);
    bool const across = orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_RIGHTTOP ||
                        orientation == ORIENTATION_BOTRIGHT || orientation == ORIENTATION_RIGHTBOT;
    bool const topDown = orientation == ORIENTATION_TOPLEFT || orientation == ORIENTATION_LEFTTOP ||
                         orientation == ORIENTATION_TOPRIGHT || orientation == ORIENTATION_RIGHTTOP;
    // Bands of whole strips or rows of tiles, each decoded once, of about
    // BandPixels pixels (libtiff takes a buffer of each band anew).
    uint32_t band = 0;
    if (TIFFIsTiled(read.tif)) TIFFGetField(read.tif, TIFFTAG_TILELENGTH, &band);
    else TIFFGetFieldDefaulted(read.tif, TIFFTAG_ROWSPERSTRIP, &band);
    band = std::max<uint32_t>(1, std::min(band, height));
    uint64_t const strips = std::max<uint64_t>(1, BandPixels / (static_cast<uint64_t>(band) * width));
    band = static_cast<uint32_t>(std::min<uint64_t>(height, band * strips));
    if (static_cast<unsigned long long>(band) * width * 4 > decodeBytes) return false;
    std::vector<uint32_t> raster(static_cast<size_t>(band) * width);
    int const channels = alpha ? 4 : 3;
    std::vector<unsigned char> row(static_cast<size_t>(width) * channels);
    CLevelRows rows(static_cast<int>(width), static_cast<int>(height), shift, part, scan, topDown);
    for (uint32_t top = 0; top < height; top += band) {
        uint32_t const count = std::min(band, height - top);
        read.image.row_offset = static_cast<int>(top);
        read.image.col_offset = 0;
        if (!TIFFRGBAImageGet(&read.image, raster.data(), width, count)) return false;
        bool more = true;
        for (uint32_t n = 0; n < count && more; ++n) {
            uint32_t const* pixel = raster.data() + static_cast<size_t>(n) * width;
            unsigned char* out = row.data();
            for (uint32_t x = 0; x < width; ++x, out += channels) {
                uint32_t const p = pixel[across ? width - 1 - x : x];
                out[0] = static_cast<unsigned char>(TIFFGetR(p));
                out[1] = static_cast<unsigned char>(TIFFGetG(p));
                out[2] = static_cast<unsigned char>(TIFFGetB(p));
                if (alpha) out[3] = static_cast<unsigned char>(TIFFGetA(p));
            }
            uint32_t const y = topDown ? top + n : height - 1 - (top + n);
            more = rows.Row(static_cast<int>(y), row.data(), channels);
        }
        if (!more) break;
    }
    image = rows.Finish();
    return image.IsOk();
}

} // namespace picture
} // namespace wxutil
