#include "wxutil/picture/TiffPicture.h"

#include <algorithm>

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

} // namespace picture
} // namespace wxutil
