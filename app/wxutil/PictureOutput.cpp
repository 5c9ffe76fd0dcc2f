/*
 * Encodes an image to a stream as the type asked for, writing a picture whose pixels are all grey
 * with one colour channel instead of three. SavePicture tests for grey, then passes such a JPEG or
 * PNG to libjpeg or libpng directly; other pictures go to wxWidgets' own handlers. In both direct
 * writers a library error jumps back to the setjmp of the save function, which returns false, and
 * the destructor of its state struct releases the library's objects.
 */
#include "wxutil/PictureOutput.h"

#include <csetjmp>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include <wx/log.h>

namespace wxutil {

// Alpha and mask are not looked at, but pixels in the mask colour count like others: a grey
// picture with a mask colour of (255, 0, 255) in use is not grey here. The scan stops at the first
// coloured pixel.
bool IsGreyImage(wxImage const& image) {
    if (!image.IsOk()) return false;
    unsigned char const* rgb = image.GetData();
    size_t const pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < pixels; ++i, rgb += 3)
        if (rgb[0] != rgb[1] || rgb[0] != rgb[2]) return false;
    return true;
}

namespace {

// What libjpeg encodes with, and where it jumps on an error.
struct SJpegWrite {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    jmp_buf failed;
    bool created = false;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;

    ~SJpegWrite() {
        if (created) jpeg_destroy_compress(&info);
        std::free(out);
    }
};

// libjpeg requires that error_exit does not return; its default ends the process, so the jump
// turns an error into a failed save.
extern "C" void JpegWriteFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<SJpegWrite*>(info->client_data)->failed, 1);
}

// Replaces the default, which prints to stderr.
extern "C" void JpegWriteMessage(j_common_ptr) {}

// The density wxWidgets' handler writes from the picture's options.
void SetDensity(jpeg_compress_struct& info, wxImage const& image) {
    int x = 0, y = 0;
    if (image.HasOption(wxIMAGE_OPTION_RESOLUTIONX) && image.HasOption(wxIMAGE_OPTION_RESOLUTIONY)) {
        x = image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX);
        y = image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONY);
    } else if (image.HasOption(wxIMAGE_OPTION_RESOLUTION)) {
        x = y = image.GetOptionInt(wxIMAGE_OPTION_RESOLUTION);
    }
    // Both values must fit libjpeg's 16-bit fields; otherwise the density that jpeg_set_defaults
    // gave stays.
    if (x <= 0 || y <= 0 || x > 65535 || y > 65535) return;
    info.X_density = static_cast<UINT16>(x);
    info.Y_density = static_cast<UINT16>(y);
    info.density_unit = image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONUNIT) == wxIMAGE_RESOLUTION_CM ? 2 : 1;
}

// The grey picture's red channel as a one-component JPEG, in memory.
bool SaveGreyJpeg(wxImage const& image, wxOutputStream& stream) {
    SJpegWrite write;
    write.info.err = jpeg_std_error(&write.errors);
    write.errors.error_exit = JpegWriteFailed;
    write.errors.output_message = JpegWriteMessage;
    // Made before setjmp, so that a jump back passes over no construction and the vector is
    // destroyed on return.
    std::vector<unsigned char> row(static_cast<size_t>(image.GetWidth()));
    if (setjmp(write.failed)) return false;
    jpeg_create_compress(&write.info);
    write.created = true;
    write.info.client_data = &write;
    jpeg_mem_dest(&write.info, &write.out, &write.outSize);
    write.info.image_width = static_cast<JDIMENSION>(image.GetWidth());
    write.info.image_height = static_cast<JDIMENSION>(image.GetHeight());
    write.info.input_components = 1;
    // Must be set before jpeg_set_defaults, which picks the file's colour space from it: grey
    // input gives a file of one component.
    write.info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&write.info);
    if (image.HasOption(wxIMAGE_OPTION_QUALITY))
        jpeg_set_quality(&write.info, image.GetOptionInt(wxIMAGE_OPTION_QUALITY), TRUE);
    // Comes after jpeg_set_defaults, which would reset the density, and before the start, which
    // writes the header.
    SetDensity(write.info, image);
    jpeg_start_compress(&write.info, TRUE);
    unsigned char const* data = image.GetData();
    size_t const stride = 3 * row.size();
    // jpeg_write_scanlines advances next_scanline, so it serves as both loop counter and row
    // index.
    while (write.info.next_scanline < write.info.image_height) {
        unsigned char const* rgb = data + stride * write.info.next_scanline;
        for (size_t x = 0; x < row.size(); ++x) row[x] = rgb[3 * x];
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&write.info, &line, 1);
    }
    jpeg_finish_compress(&write.info);
    // The buffer and its size are final only after jpeg_finish_compress. The stream gets nothing
    // until then, so an encoding error leaves it untouched.
    stream.Write(write.out, write.outSize);
    return stream.IsOk() && stream.LastWrite() == write.outSize;
}

struct SPngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    wxOutputStream* stream = nullptr;
    jmp_buf failed;

    ~SPngWrite() {
        if (png != nullptr) png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    }
};

// A short write becomes a libpng error, which does not return here but ends in PngWriteFailed.
// Bytes already written stay in the stream.
extern "C" void PngWriteBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* write = static_cast<SPngWrite*>(png_get_io_ptr(png));
    write->stream->Write(data, length);
    if (write->stream->LastWrite() != length) png_error(png, "the stream refused the bytes");
}

// Needed though empty: given no flush function, libpng uses its default, which takes the io
// pointer for a FILE.
extern "C" void PngWriteFlush(png_structp) {}

extern "C" void PngWriteFailed(png_structp png, png_const_charp) {
    std::longjmp(static_cast<SPngWrite*>(png_get_io_ptr(png))->failed, 1);
}

extern "C" void PngWriteWarned(png_structp, png_const_charp) {}

// The grey picture's red channel (with its alpha, or its mask as alpha) as
// a grey PNG, row by row.
bool SaveGreyPng(wxImage const& image, wxOutputStream& stream) {
    SPngWrite write;
    write.stream = &stream;
    write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (write.png == nullptr) return false;
    write.info = png_create_info_struct(write.png);
    if (write.info == nullptr) return false;
    png_set_error_fn(write.png, &write, PngWriteFailed, PngWriteWarned);
    // PngWriteFailed finds the jump target through the io pointer set here, so this precedes the
    // calls that may fail under that handler.
    png_set_write_fn(write.png, &write, PngWriteBytes, PngWriteFlush);
    bool const alpha = image.HasAlpha() || image.HasMask();
    size_t const width = static_cast<size_t>(image.GetWidth());
    std::vector<png_byte> row(width * (alpha ? 2 : 1));
    if (setjmp(write.failed)) return false;
    png_set_IHDR(write.png, write.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(image.GetHeight()),
                 8, alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    int const resolution =
        image.HasOption(wxIMAGE_OPTION_RESOLUTIONX) ? image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONX) : 0;
    if (resolution > 0) {
        // Dots a metre, as the handler writes them.
        double const perMetre =
            image.GetOptionInt(wxIMAGE_OPTION_RESOLUTIONUNIT) == wxIMAGE_RESOLUTION_CM ? 100.0 : 10000.0 / 254.0;
        // 72 dots an inch give 72 * 10000 / 254 = 2834.6, which the added 0.5 rounds to 2835. The
        // horizontal resolution serves both axes.
        auto const dots = static_cast<png_uint_32>(resolution * perMetre + 0.5);
        png_set_pHYs(write.png, write.info, dots, dots, PNG_RESOLUTION_METER);
    }
    png_write_info(write.png, write.info);
    unsigned char const* data = image.GetData();
    unsigned char const* alphas = image.HasAlpha() ? image.GetAlpha() : nullptr;
    unsigned char const maskR = image.GetMaskRed(), maskG = image.GetMaskGreen(), maskB = image.GetMaskBlue();
    bool const masked = image.HasMask();
    for (int y = 0; y < image.GetHeight(); ++y) {
        unsigned char const* rgb = data + 3 * width * static_cast<size_t>(y);
        for (size_t x = 0; x < width; ++x) {
            unsigned char const* pixel = rgb + 3 * x;
            if (!alpha) {
                row[x] = pixel[0];
                continue;
            }
            // Grey and alpha alternate: pixel 3 fills row[6] and row[7].
            row[2 * x] = pixel[0];
            unsigned char a = alphas != nullptr ? alphas[width * static_cast<size_t>(y) + x] : 255;
            // The mask wins over the alpha channel: a pixel of the mask colour becomes fully
            // transparent, others keep their alpha, or 255 without a channel.
            if (masked && pixel[0] == maskR && pixel[1] == maskG && pixel[2] == maskB) a = 0;
            row[2 * x + 1] = a;
        }
        png_write_row(write.png, row.data());
    }
    png_write_end(write.png, write.info);
    return stream.IsOk();
}

} // namespace

bool SavePicture(wxImage const& image, wxOutputStream& stream, wxBitmapType type) {
    if (!image.IsOk()) return false;
    wxLogNull quiet;
    bool const grey = IsGreyImage(image);
    if (type == wxBITMAP_TYPE_JPEG && grey) return SaveGreyJpeg(image, stream);
    // A PNG format set in the options is left to wxWidgets' handler, which reads that option.
    if (type == wxBITMAP_TYPE_PNG && grey && !image.HasOption(wxIMAGE_OPTION_PNG_FORMAT))
        return SaveGreyPng(image, stream);
    return image.SaveFile(stream, type);
}

} // namespace wxutil
