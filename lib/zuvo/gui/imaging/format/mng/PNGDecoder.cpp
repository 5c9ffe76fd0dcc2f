#include "zuvo/gui/imaging/format/mng/PNGDecoder.h"

// libmng's headers pull in jpeglib.h, which needs FILE and size_t first.
#include <cctype>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#define MNG_USE_SO
#include <libmng.h>
#include <png.h>

#include "zuvo/values/StringLocalizer.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/format/mng/MNGCanvas.h"
#include "zuvo/gui/imaging/format/mng/MNGError.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

namespace {

unsigned char const Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// libmng's default display gamma.
constexpr double DisplayGamma = 2.2;
// The most libpng may allocate for one chunk (and for a decompressed colour
// profile): no chunk that the picture needs comes near it.
constexpr png_alloc_size_t MaxChunkBytes = png_alloc_size_t(4) << 20;
// The longest side, within the pixel limit: libpng's two rows of up to 8
// bytes a pixel stay within 16 MiB, the table of rows within 8 MiB.
constexpr png_uint_32 MaxSidePixels = png_uint_32(1) << 20;
static_assert(MaxSidePixels <= MaxDecodedImagePixels, "a side within the pixel limit");
// Chunks libpng would buffer whole and the picture does not use: skipped
// unread, whatever their length.
png_byte const UnusedChunks[] = {'e', 'X', 'I', 'f', 0, 'i', 'T', 'X', 't', 0, 'p', 'C', 'A', 'L', 0,
                                 's', 'C', 'A', 'L', 0, 's', 'P', 'L', 'T', 0, 't', 'E', 'X', 't', 0,
                                 'z', 'T', 'X', 't', 0};

// What one decode reads and how it ended; plain values only, so that libpng's
// jump out of an error skips no destructor.
struct Decode {
    unsigned char const* bytes;
    size_t size;
    size_t at;
    bool pastEnd;
    char message[256];
};

bool isChunkName(png_const_bytep name) {
    for (int i = 0; i < 4; ++i) {
        if (!std::isalpha(name[i])) return false;
    }
    return true;
}

void readData(png_structp png, png_bytep out, png_size_t count) {
    Decode& d = *static_cast<Decode*>(png_get_io_ptr(png));
    if (count > d.size - d.at) {
        d.pastEnd = true;
        png_error(png, "Read Error");
    }
    std::memcpy(out, d.bytes + d.at, count);
    d.at += count;
    // libpng allocates what a chunk declares before it reads the data: a
    // chunk whose data and CRC are not all there is refused at its header.
    if ((png_get_io_state(png) & PNG_IO_MASK_LOC) == PNG_IO_CHUNK_HDR && count == 8) {
        png_uint_32 const length = png_get_uint_32(out);
        if (d.size - d.at < 4 || length > d.size - d.at - 4) {
            d.pastEnd = true;
            if (isChunkName(out + 4)) {
                std::snprintf(d.message, sizeof d.message, "%.4s: the chunk runs past the end of the file",
                              reinterpret_cast<char const*>(out + 4));
            } else {
                std::snprintf(d.message, sizeof d.message, "%s", "A chunk runs past the end of the file");
            }
            png_longjmp(png, 1);
        }
    }
}

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    Decode& d = *static_cast<Decode*>(png_get_error_ptr(png));
    std::snprintf(d.message, sizeof d.message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// libpng goes on after a warning, and so does the loader.
void onWarning(png_structp, png_const_charp) {}

// libpng's objects, freed on every way out.
struct Handles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Handles() = default;
    Handles(Handles const&) = delete;
    Handles& operator=(Handles const&) = delete;
    ~Handles() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

// 16-bit RGBA rows to 8 bits in place, as libmng draws them: the high byte of
// each sample, and a pixel whose 16-bit alpha is 0 all zero (one whose alpha
// only has its high byte 0 keeps its colour).
void cutTo8Bits(png_structp, png_row_infop row, png_bytep data) {
    if (row->bit_depth != 16 || row->channels != 4) return;
    png_bytep out = data;
    for (png_uint_32 x = 0; x < row->width; ++x, data += 8, out += 4) {
        if (data[6] == 0 && data[7] == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
        } else {
            out[0] = data[0];
            out[1] = data[2];
            out[2] = data[4];
            out[3] = data[6];
        }
    }
    row->bit_depth = 8;
    row->pixel_depth = 32;
    row->rowbytes = static_cast<size_t>(row->width) * 4;
}

// Reads the chunks up to the picture data; false when libpng gave up. The
// size is what the header says.
bool readHeader(png_structp png, png_infop info, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Colours for a display of gamma 2.2, as libmng shows them: a gAMA chunk
    // other than 1/2.2 changes them, a file without one stays as it is. Set
    // before the header is read, so that the file's own gamma takes over.
    png_set_gamma(png, DisplayGamma, 1.0 / DisplayGamma);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return true;
}

// Sets the transforms to 8-bit RGBA, which makes libpng allocate its rows;
// false when libpng gave up. cutAfter tells whether a 16-bit alpha channel is
// cut by cutTo8Bits (which clears pixels of alpha 0 itself).
bool prepareRows(png_structp png, png_infop info, bool& cutAfter) {
    if (setjmp(png_jmpbuf(png))) return false;
    int const depth = png_get_bit_depth(png, info);
    int const colorType = png_get_color_type(png, info);
    bool const alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
    if (depth == 16 && (colorType & PNG_COLOR_MASK_ALPHA) != 0) {
        // An alpha channel of 16 bits is cut after libpng's transforms.
        png_set_read_user_transform_fn(png, cutTo8Bits);
        png_set_user_transform_info(png, nullptr, 8, 4);
        cutAfter = true;
    } else {
        // libpng's own cut, before its gamma tables when there are any; a
        // tRNS alpha is 0 or all bits set, the same in 8 bits.
        png_set_strip_16(png);
        if (!alpha) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

// Reads every row (all passes of an interlaced file) and the chunks up to
// IEND; false when libpng gave up.
bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// libmng draws nothing where alpha is 0: the zeroed canvas shows there.
void clearTransparentPixels(unsigned char* pixels, size_t count) {
    for (size_t i = 0; i < count; ++i, pixels += 4) {
        if (pixels[3] == 0) pixels[0] = pixels[1] = pixels[2] = 0;
    }
}

// The code libmng gives the same fault.
int codeOf(Decode const& d) {
    if (d.pastEnd) return MNG_UNEXPECTEDEOF;
    if (std::strstr(d.message, "CRC")) return MNG_INVALIDCRC;
    return MNG_APPMISCERROR;
}

[[noreturn]] void fail(Decode const& d) {
    throw CMNGError(codeOf(d), toStringObject(d.message, -1));
}

} // namespace

bool isPNGFile(IMemoryBlock const* data) {
    return data && data->getSize() >= static_cast<int>(sizeof Signature) &&
           std::memcmp(data->getData(), Signature, sizeof Signature) == 0;
}

PT<IRGBAImage> decodePNG(IMemoryBlock const* data) {
    Decode d;
    d.bytes = data ? static_cast<unsigned char const*>(data->getData()) : nullptr;
    d.size = data && data->getSize() > 0 ? static_cast<size_t>(data->getSize()) : 0;
    d.at = 0;
    d.pastEnd = false;
    d.message[0] = 0;
    Handles h;
    h.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, onError, onWarning);
    if (!h.png) throw std::bad_alloc();
    h.info = png_create_info_struct(h.png);
    if (!h.info) throw std::bad_alloc();
    png_set_read_fn(h.png, &d, readData);
    // A side beyond the limits is refused with the header; chunks are
    // allocated up to a few MiB at most.
    png_set_user_limits(h.png, MaxSidePixels, MaxSidePixels);
    png_set_chunk_malloc_max(h.png, MaxChunkBytes);
    png_set_keep_unknown_chunks(h.png, PNG_HANDLE_CHUNK_NEVER, UnusedChunks,
                                static_cast<int>(sizeof UnusedChunks / 5));

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!readHeader(h.png, h.info, width, height)) fail(d);
    if (width == 0 || height == 0 || !isDecodedImageAllowed(width, height, 4)) {
        throw CMNGError(MNG_IMAGETOOLARGE,
                        IStringLocalizer::getGlobalInstance()->getLocalString(
                            String("zuvo.gui.format.mng.CMNGAnimationContext.ImageTooLarge"),
                            String(L"The image is too large.")));
    }
    bool cutAfter = false;
    if (!prepareRows(h.png, h.info, cutAfter)) fail(d);
    size_t const lineBytes = static_cast<size_t>(width) * 4;
    if (png_get_rowbytes(h.png, h.info) != lineBytes) {
        std::snprintf(d.message, sizeof d.message, "%s", "Unexpected row size.");
        fail(d);
    }
    P<CMNGCanvasImage> canvas = newObj<CMNGCanvasImage>(CSize(static_cast<int>(width), static_cast<int>(height)));
    unsigned char* const pixels = canvas->getRGBADataBlock();
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels + y * lineBytes;
    if (!readRows(h.png, rows.data())) fail(d);
    // Rows cut to 8 bits after the transforms were cleared then.
    if (!cutAfter) clearTransparentPixels(pixels, static_cast<size_t>(width) * height);
    return PT<IRGBAImage>(canvas);
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
