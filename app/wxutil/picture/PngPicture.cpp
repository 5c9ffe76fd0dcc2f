#include "wxutil/picture/PngPicture.h"

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include <png.h>

#include "zuvo/gui/imaging/format/mng/PNGStill.h"

namespace wxutil {
namespace picture {

SWalk WalkPng(Bytes b, size_t size) {
    SWalk walk;
    if (!zuvo::gui::format::mng::hasWholePNGChunks(b, size)) {
        walk.why = "a PNG whose chunks run past its end";
    } else if (size < 24 || std::memcmp(b + 12, "IHDR", 4) != 0) {
        walk.why = "a PNG without a header chunk first";
    } else {
        walk.sized = true;
        walk.width = Be32(b + 16);
        walk.height = Be32(b + 20);
    }
    return walk;
}

namespace {

// What libpng reads from, and where it jumps on an error (a jump passes no
// C++ frame that owns anything: what needs freeing is kept here).
struct SPngRead {
    Bytes bytes;
    size_t size;
    size_t at;
    jmp_buf failed;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<unsigned char> row;

    ~SPngRead() {
        if (png != nullptr) png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    }
};

extern "C" void PngRead(png_structp png, png_bytep data, png_size_t length) {
    SPngRead* read = static_cast<SPngRead*>(png_get_io_ptr(png));
    if (length > read->size - read->at) png_error(png, "the bytes end early");
    std::memcpy(data, read->bytes + read->at, length);
    read->at += length;
}

extern "C" void PngFailed(png_structp png, png_const_charp) {
    std::longjmp(static_cast<SPngRead*>(png_get_io_ptr(png))->failed, 1);
}

extern "C" void PngWarned(png_structp, png_const_charp) {}

// Damage after the last row (in the zlib stream's end and sum, the IDAT
// chunks that hold them, the chunks after the data) is ignored, in every
// decode alike: the rows are whole, most viewers show such a picture, and a
// part or a level read without reaching the end of the data could not tell
// it from a picture that is whole. The chunks after the data are not read.

// Whether libpng has made the last row of the last pass: an error then lies
// after the rows.
bool PngRowsDone(SPngRead const& read) {
    if (png_get_interlace_type(read.png, read.info) != PNG_INTERLACE_NONE)
        return png_get_current_pass_number(read.png) >= 7;
    return png_get_current_row_number(read.png) >= png_get_image_height(read.png, read.info);
}

// The next row into the row given; false on an error before the last row was
// made. No object with a destructor lives in this frame.
bool ReadPngRow(SPngRead& read, png_bytep row) {
    if (setjmp(read.failed) != 0) return PngRowsDone(read);
    png_read_row(read.png, row, nullptr);
    return true;
}

// The transforms applied and the rows checked to be of `channels` samples a
// pixel; false on an error.
bool UpdatePngInfo(SPngRead& read, int channels, int& passes) {
    if (setjmp(read.failed) != 0) return false;
    passes = png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    return png_get_rowbytes(read.png, read.info) ==
           static_cast<size_t>(png_get_image_width(read.png, read.info)) * static_cast<size_t>(channels);
}

// Reads the rows into the image (made by the caller at the header's size);
// false on an error.
bool ReadPngRows(SPngRead& read, wxImage& image, bool alpha) {
    png_uint_32 const width = png_get_image_width(read.png, read.info);
    png_uint_32 const height = png_get_image_height(read.png, read.info);
    unsigned char* const data = image.GetData();
    int passes = 1;
    if (!UpdatePngInfo(read, alpha ? 4 : 3, passes)) return false;
    if (!alpha) {
        // Straight into the image, as the handler reads them.
        for (int pass = 0; pass < passes; ++pass) {
            for (png_uint_32 y = 0; y < height; ++y) {
                if (!ReadPngRow(read, data + static_cast<size_t>(y) * width * 3)) return false;
            }
        }
        return true;
    }
    unsigned char* const alphas = image.GetAlpha();
    unsigned char* const row = read.row.data();
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            unsigned char* rgb = data + static_cast<size_t>(y) * width * 3;
            unsigned char* a = alphas + static_cast<size_t>(y) * width;
            // Each pass of an interlaced picture fills in its own pixels of
            // the row; the others stay as they are.
            if (passes > 1) {
                for (png_uint_32 x = 0; x < width; ++x) {
                    std::memcpy(row + 4 * static_cast<size_t>(x), rgb + 3 * static_cast<size_t>(x), 3);
                    row[4 * static_cast<size_t>(x) + 3] = a[x];
                }
            }
            if (!ReadPngRow(read, row)) return false;
            for (png_uint_32 x = 0; x < width; ++x) {
                std::memcpy(rgb + 3 * static_cast<size_t>(x), row + 4 * static_cast<size_t>(x), 3);
                a[x] = row[4 * static_cast<size_t>(x) + 3];
            }
        }
    }
    return true;
}

// The header read and the transforms set as the handler sets them; false on
// an error.
bool ReadHeader(SPngRead& read, bool& alpha) {
    if (setjmp(read.failed) != 0) return false;
    png_read_info(read.png, read.info);
    int const colourType = png_get_color_type(read.png, read.info);
    png_set_expand(read.png);
    png_set_gray_to_rgb(read.png);
    png_set_strip_16(read.png);
    png_set_packing(read.png);
    alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(read.png, read.info, PNG_INFO_tRNS) != 0;
    return true;
}

// Reads the rows of a picture that is not interlaced into the reduction;
// false on an error.
bool ReadReducedRows(SPngRead& read, CLevelRows& rows, bool alpha) {
    png_uint_32 const height = png_get_image_height(read.png, read.info);
    int passes = 1;
    if (!UpdatePngInfo(read, alpha ? 4 : 3, passes)) return false;
    unsigned char* const row = read.row.data();
    for (png_uint_32 y = 0; y < height; ++y) {
        if (!ReadPngRow(read, row)) return false;
        // The rows wanted are done: the rest is not read.
        if (!rows.Row(static_cast<int>(y), row, alpha ? 4 : 3)) return true;
    }
    return true;
}

// libpng made ready to read the bytes, as every decode reads them; false
// when it cannot be.
bool StartPng(SPngRead& read, Bytes b, size_t size) {
    read.bytes = b;
    read.size = size;
    read.at = 0;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, PngFailed, PngWarned);
    if (read.png == nullptr) return false;
    png_set_read_fn(read.png, &read, PngRead);
    // zlib's sum of the data follows the last row: not worked out (the bytes
    // of a project come from a zip entry or a text whose checksums were
    // checked as they were read).
    png_set_option(read.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    read.info = png_create_info_struct(read.png);
    return read.info != nullptr;
}

} // namespace

bool DecodePngReduced(Bytes b, size_t size, int shift, wxRect const& part, SPictureScan* scan, wxImage& image) {
    image = wxImage();
    SPngRead read;
    bool alpha = false;
    if (!StartPng(read, b, size) || !ReadHeader(read, alpha)) return false;
    png_uint_32 const width = png_get_image_width(read.png, read.info);
    png_uint_32 const height = png_get_image_height(read.png, read.info);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return false;
    CLevelRows rows(static_cast<int>(width), static_cast<int>(height), shift, part, scan, true);
    if (png_get_interlace_type(read.png, read.info) != PNG_INTERLACE_NONE) {
        // Each pass fills in pixels of every row: decoded whole.
        wxImage whole;
        if (!DecodePng(b, size, whole)) return false;
        rows.Rows(whole);
        image = rows.Finish();
        return image.IsOk();
    }
    read.row.assign(static_cast<size_t>(width) * (alpha ? 4 : 3), 0);
    if (!ReadReducedRows(read, rows, alpha)) return false;
    image = rows.Finish();
    return image.IsOk();
}

bool DecodePng(Bytes b, size_t size, wxImage& image) {
    image = wxImage();
    SPngRead read;
    bool alpha = false;
    if (!StartPng(read, b, size) || !ReadHeader(read, alpha)) return false;
    png_uint_32 const width = png_get_image_width(read.png, read.info);
    png_uint_32 const height = png_get_image_height(read.png, read.info);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return false;
    image.Create(static_cast<int>(width), static_cast<int>(height), false);
    if (!image.IsOk()) return false;
    if (alpha) {
        image.SetAlpha();
        read.row.assign(static_cast<size_t>(width) * 4, 0);
    }
    if (!ReadPngRows(read, image, alpha)) {
        image = wxImage();
        return false;
    }
    if (alpha) {
        // Alpha only where some pixel is not opaque.
        unsigned char const* a = image.GetAlpha();
        size_t const count = static_cast<size_t>(width) * height;
        size_t at = 0;
        while (at < count && a[at] == 0xff) ++at;
        if (at == count) image.ClearAlpha();
    }
    return true;
}

} // namespace picture
} // namespace wxutil
