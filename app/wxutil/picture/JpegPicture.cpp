#include "wxutil/picture/JpegPicture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "zuvo/gui/imaging/format/jpg/JPGStructure.h"

namespace wxutil {
namespace picture {

SWalk WalkJpeg(Bytes b, size_t size, unsigned long long decodeBytes) {
    namespace jpg = zuvo::gui::format::jpg;
    SWalk walk;
    jpg::CJPEGMarkerWalk markers;
    markers.feed(b, size);
    if (!markers.hasFrame()) {
        walk.why = "a JPEG without a frame header before its first scan";
        return walk;
    }
    walk.sized = true;
    walk.width = markers.getWidth();
    walk.height = markers.getHeight();
    unsigned long long const image = 3ULL * walk.width * walk.height;
    walk.readWhole = jpg::jpegCoefficientBytes(markers) > 0;
    if (markers.getScans() > jpg::MaxJPEGScans) {
        walk.why = "a JPEG of " + std::to_string(markers.getScans()) + " scans, more than " +
                   std::to_string(jpg::MaxJPEGScans);
    } else if (image + static_cast<unsigned long long>(jpg::jpegCoefficientBytes(markers)) > decodeBytes) {
        walk.why = "a JPEG whose decoder would keep more than " + std::to_string(decodeBytes >> 20) + " MiB";
    }
    return walk;
}

namespace {

// What libjpeg decodes with, and where it jumps on an error: nothing in the
// frames it jumps over owns anything.
struct SJpegRead {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jmp_buf failed;
    bool created = false;
    std::vector<unsigned char> row;
    std::vector<unsigned char> rgb;

    ~SJpegRead() {
        if (created) jpeg_destroy_decompress(&info);
    }
};

extern "C" void JpegFailed(j_common_ptr info) {
    std::longjmp(reinterpret_cast<SJpegRead*>(info->client_data)->failed, 1);
}

// Warnings are let pass, as wxWidgets' handler lets them.
extern "C" void JpegMessage(j_common_ptr) {}

// CMYK (as Adobe writes it, inverted) to RGB, as wxWidgets' handler turns it.
void CmykToRgb(unsigned char* rgb, unsigned char const* cmyk) {
    int const k = 255 - cmyk[3];
    int const k2 = cmyk[3];
    for (int n = 0; n < 3; ++n) {
        int const c = k + k2 * (255 - cmyk[n]) / 255;
        rgb[n] = static_cast<unsigned char>(c > 255 ? 0 : 255 - c);
    }
}

// The header read and scaling set; false on an error.
bool Start(SJpegRead& read, Bytes b, size_t size, int shift) {
    if (setjmp(read.failed) != 0) return false;
    jpeg_create_decompress(&read.info);
    read.created = true;
    jpeg_mem_src(&read.info, b, static_cast<unsigned long>(size));
    jpeg_read_header(&read.info, TRUE);
    bool const cmyk = read.info.jpeg_color_space == JCS_CMYK || read.info.jpeg_color_space == JCS_YCCK;
    read.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    read.info.scale_num = 1;
    read.info.scale_denom = 1u << std::min(shift, 3);
    jpeg_start_decompress(&read.info);
    return true;
}

// The rows into the reduction; false on an error.
bool ReadJpegRows(SJpegRead& read, CLevelRows& rows) {
    if (setjmp(read.failed) != 0) return false;
    jpeg_decompress_struct& info = read.info;
    bool const cmyk = info.out_color_space == JCS_CMYK;
    while (info.output_scanline < info.output_height) {
        int const y = static_cast<int>(info.output_scanline);
        JSAMPROW line = read.row.data();
        if (jpeg_read_scanlines(&info, &line, 1) != 1) return false;
        unsigned char const* pixels = read.row.data();
        if (cmyk) {
            for (JDIMENSION x = 0; x < info.output_width; ++x)
                CmykToRgb(&read.rgb[3 * static_cast<size_t>(x)], &read.row[4 * static_cast<size_t>(x)]);
            pixels = read.rgb.data();
        }
        // The rows wanted are done.
        if (!rows.Row(y, pixels, 3)) break;
    }
    // What follows the last row is not read: damage there (a marker libjpeg
    // refuses, a scan more than a sequential picture has) is ignored in every
    // decode alike, as by a part or a level that stops before the end, and
    // as most viewers ignore it.
    jpeg_abort_decompress(&info);
    return true;
}

} // namespace

bool DecodeJpegReduced(Bytes b, size_t size, int shift, wxRect const& part, SPictureScan* scan, wxImage& image) {
    image = wxImage();
    SJpegRead read;
    read.info.err = jpeg_std_error(&read.errors);
    read.errors.error_exit = JpegFailed;
    read.errors.output_message = JpegMessage;
    read.info.client_data = &read;
    if (!Start(read, b, size, shift)) return false;
    int const width = static_cast<int>(read.info.output_width);
    int const height = static_cast<int>(read.info.output_height);
    if (width < 1 || height < 1) return false;
    read.row.assign(static_cast<size_t>(width) * static_cast<size_t>(read.info.output_components), 0);
    if (read.info.out_color_space == JCS_CMYK) read.rgb.assign(static_cast<size_t>(width) * 3, 0);
    // Scaled on decoding, its pixels are not all looked at.
    bool const scaled = read.info.scale_denom > 1;
    int const rest = shift - std::min(shift, 3);
    CLevelRows rows(width, height, rest, part, scaled ? nullptr : scan, true);
    if (!ReadJpegRows(read, rows)) return false;
    image = rows.Finish();
    if (scaled && scan != nullptr) {
        *scan = SPictureScan();
        scan->side = CoverCellSide(static_cast<int>(read.info.image_width), static_cast<int>(read.info.image_height));
        scan->columns = (static_cast<int>(read.info.image_width) + scan->side - 1) / scan->side;
        scan->rows = (static_cast<int>(read.info.image_height) + scan->side - 1) / scan->side;
        scan->least.assign(static_cast<size_t>(scan->columns) * scan->rows, 255);
        scan->uniform = false;
        scan->done = true;
    }
    return image.IsOk();
}

} // namespace picture
} // namespace wxutil
