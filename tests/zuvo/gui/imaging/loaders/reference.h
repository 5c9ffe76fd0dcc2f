// libpng's own decode of a PNG file, the reference the PNG loader's results
// are compared with.
#ifndef TESTS_ZUVO_GUI_LOADERS_REFERENCE_H
#define TESTS_ZUVO_GUI_LOADERS_REFERENCE_H

#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>

#include "support.h"

namespace loadertest {

struct LibpngResult;

// Bytes read by a reference decoder.
struct ReadSource {
    Bytes const* bytes;
    size_t at;
    LibpngResult* result;
};

// What libpng makes of a file, read as the libpng manual shows for a display:
// RGBA (palette and grey expanded, alpha opaque where the file has none),
// gamma corrected for a display of gamma 2.2 (a file without gAMA taken as
// 1/2.2), 8-bit by libpng's png_set_strip_16 (a file with a 16-bit alpha
// channel at 16 bits, then the high byte of each sample), libpng's default
// CRC rules, warnings collected; a pixel whose alpha is 0 then all zero, as
// the loader documents it.
struct LibpngResult {
    bool decoded = false;
    int width = 0;
    int height = 0;
    Bytes rgba;
    std::string error;
    std::string warnings;
    int suggestedPalettes = 0;
    bool deep = false;
};

inline void readFromBytes(png_structp png, png_bytep out, png_size_t count) {
    ReadSource& source = *static_cast<ReadSource*>(png_get_io_ptr(png));
    if (count > source.bytes->size() - source.at) png_error(png, "read beyond the end");
    std::memcpy(out, source.bytes->data() + source.at, count);
    source.at += count;
}

inline void libpngError(png_structp png, png_const_charp message) {
    static_cast<ReadSource*>(png_get_error_ptr(png))->result->error = message;
    png_longjmp(png, 1);
}

inline void libpngWarning(png_structp png, png_const_charp message) {
    static_cast<ReadSource*>(png_get_error_ptr(png))->result->warnings += std::string(message) + "\n";
}

inline bool libpngRead(png_structp png, png_infop info, LibpngResult& result, std::vector<png_bytep>& rows,
                std::vector<unsigned char>& pixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_gamma(png, 2.2, 1 / 2.2);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    // libpng's own cut to 8 bits, unless a 16-bit alpha channel must be seen
    // whole (below).
    if (png_get_bit_depth(png, info) == 16 && (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) == 0) {
        png_set_strip_16(png);
    }
    png_set_filler(png, png_get_bit_depth(png, info) == 16 ? 0xffff : 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    result.deep = png_get_bit_depth(png, info) == 16;
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    size_t const rowBytes = png_get_rowbytes(png, info);
    pixels.assign(rowBytes * static_cast<size_t>(result.height), 0);
    rows.resize(static_cast<size_t>(result.height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = pixels.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, info);
    png_sPLT_tp palettes = nullptr;
    result.suggestedPalettes = png_get_sPLT(png, info, &palettes);
    return true;
}

inline LibpngResult libpngDecode(Bytes const& file) {
    LibpngResult result;
    ReadSource source{&file, 0, &result};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, libpngError, libpngWarning);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &source, readFromBytes);
    std::vector<png_bytep> rows;
    std::vector<unsigned char> pixels;
    result.decoded = libpngRead(png, info, result, rows, pixels);
    png_destroy_read_struct(&png, &info, nullptr);
    if (result.decoded) {
        size_t const bytes = result.deep ? 2 : 1;
        for (size_t i = 0; i + 4 * bytes <= pixels.size(); i += 4 * bytes) {
            unsigned char const* p = &pixels[i];
            bool const clear = p[3 * bytes] == 0 && p[4 * bytes - 1] == 0;
            for (size_t c = 0; c < 4; ++c) result.rgba += clear ? '\0' : static_cast<char>(p[c * bytes]);
        }
    }
    return result;
}

} // namespace loadertest

#endif
