#include "zuvo/gui/imaging/format/jpg/JPGLoader.h"

// jpeglib.h needs FILE and size_t declared first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "zuvo/core/Errors.h"
#include "zuvo/services/LogManager.h"
#include "zuvo/io/StreamManager.h"
#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/RGBAImage.h"
#include "zuvo/gui/imaging/format/jpg/JPGStructure.h"

namespace zuvo {
namespace gui {
namespace format {
namespace jpg {

namespace {

constexpr int InputBufferBytes = 4096;

// The data source: libjpeg's source manager first, so that libjpeg's pointer
// to it is a pointer to the whole record.
struct StreamSource {
    jpeg_source_mgr pub;
    IInStream* stream;
    JOCTET* buffer;
    boolean startOfFile;
};

// libjpeg's error manager first, then where a fatal error jumps to.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// The bytes read, 0 at the end and for any exception. Kept apart from the
// callback so that no C++ object is alive in a frame that libjpeg's error exit
// jumps over.
int readBlock(IInStream* stream, JOCTET* buffer) noexcept {
    try {
        return stream->readLax(buffer, InputBufferBytes);
    } catch (...) {
        return 0;
    }
}

void initSource(j_decompress_ptr cinfo) {
    reinterpret_cast<StreamSource*>(cinfo->src)->startOfFile = TRUE;
}

boolean fillInputBuffer(j_decompress_ptr cinfo) {
    StreamSource* source = reinterpret_cast<StreamSource*>(cinfo->src);
    int count = readBlock(source->stream, source->buffer);
    if (count <= 0) {
        if (source->startOfFile) ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // A fake end-of-image marker ends the data.
        source->buffer[0] = static_cast<JOCTET>(0xFF);
        source->buffer[1] = static_cast<JOCTET>(JPEG_EOI);
        count = 2;
    }
    source->pub.next_input_byte = source->buffer;
    source->pub.bytes_in_buffer = static_cast<size_t>(count);
    source->startOfFile = FALSE;
    return TRUE;
}

void skipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) return;
    jpeg_source_mgr* source = cinfo->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        (*source->fill_input_buffer)(cinfo);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void termSource(j_decompress_ptr) {}

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void logWarning(char const* text) noexcept {
    try {
        ILogManager::getGlobalInstance()->logWarning(String("zuvo.gui.format.jpg.CJPGLoader"),
                                                     toStringObject(text, -1));
    } catch (...) {
        // A warning that cannot be logged is dropped.
    }
}

// Warnings go to the log, the first of a decode only (as libjpeg's own
// manager prints them); trace messages are dropped.
void emitMessage(j_common_ptr cinfo, int level) {
    jpeg_error_mgr* err = cinfo->err;
    if (level >= 0) return;
    if (err->num_warnings == 0) {
        char text[JMSG_LENGTH_MAX];
        (*err->format_message)(cinfo, text);
        logWarning(text);
    }
    ++err->num_warnings;
}

void outputMessage(j_common_ptr) {}

bool decodeStopped() noexcept {
    try {
        return isDecodeStopped();
    } catch (...) {
        return true;
    }
}

// Called by libjpeg before each row of blocks it takes in and each call for
// output rows: ends the decode at a scan beyond MaxJPEGScans (for a stream
// that could not be walked first) and once the decoding is stopped.
void monitorProgress(j_common_ptr cinfo) {
    j_decompress_ptr const decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number <= MaxJPEGScans && !decodeStopped()) return;
    (*cinfo->err->error_exit)(cinfo);
}

// One decode: libjpeg's objects and the image being filled (a strong
// reference, released by the destructor unless taken).
struct Decoder {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    bool created;
    CRGBAImage* image;

    Decoder() : created(false), image(nullptr) {
        std::memset(&cinfo, 0, sizeof cinfo);
        std::memset(&err, 0, sizeof err);
        std::memset(&progress, 0, sizeof progress);
    }
    ~Decoder() {
        if (created) jpeg_destroy_decompress(&cinfo);
        if (image) image->release();
    }
    Decoder(Decoder const&) = delete;
    Decoder& operator=(Decoder const&) = delete;
};

CRGBAImage* newImage(int width, int height) {
    CRGBAPixelFormat const format(24, 8, 0, 8, 8, 8, 16, 0, 0);
    return newObj<CRGBAImage>(CSize(width, height), format).detach();
}

// Whether libjpeg's coefficients of the whole picture, which it keeps for a
// progressive file or one of several scans, fit beside the decoded image
// within MaxDecodedImageBytes. After the header.
bool coefficientsFit(jpeg_decompress_struct& cinfo) {
    int horizontal[MaxJPEGComponents];
    int vertical[MaxJPEGComponents];
    int const components = cinfo.num_components < MaxJPEGComponents ? cinfo.num_components : MaxJPEGComponents;
    for (int c = 0; c < components; ++c) {
        horizontal[c] = cinfo.comp_info[c].h_samp_factor;
        vertical[c] = cinfo.comp_info[c].v_samp_factor;
    }
    int64_t const coefficients = jpegCoefficientBytes(cinfo.image_width, cinfo.image_height, components, horizontal,
                                                      vertical, jpeg_has_multiple_scans(&cinfo) != FALSE);
    int64_t const image = int64_t(cinfo.image_width) * cinfo.image_height * 3;
    if (coefficients <= MaxDecodedImageBytes - image) return true;
    logWarning("The JPEG file would take more memory to decode than a picture may; it is not decoded.");
    return false;
}

// Walks what is left of a stream that can go back, then goes back: false
// when it holds more than MaxJPEGScans scans, the decoding was stopped
// meanwhile or the stream did not go back. A stream that cannot go back is
// left to the progress monitor.
bool scansFit(IInStream& stream) {
    IResetableInStream* resetable = tryCast<IResetableInStream>(&stream);
    if (!resetable) return true;
    P<IStreamMarker> marker;
    try {
        marker = resetable->createMarker();
    } catch (std::exception const&) {
        return true;
    }
    CJPEGMarkerWalk walk;
    std::vector<JOCTET> buffer(InputBufferBytes);
    bool fits = true;
    while (fits && !walk.isEnded()) {
        int const count = readBlock(&stream, buffer.data());
        if (count <= 0) break;
        walk.feed(buffer.data(), static_cast<size_t>(count));
        fits = walk.getScans() <= MaxJPEGScans && !decodeStopped();
    }
    try {
        resetable->resetToMarker(*marker);
    } catch (std::exception const&) {
        return false;
    }
    if (walk.getScans() > MaxJPEGScans) {
        logWarning("The JPEG file has more scans than a picture has; it is not decoded.");
    }
    return fits;
}

// Runs the decode into d.image; false when libjpeg gave up or the result is
// refused. A fatal libjpeg error jumps back here: this frame and the data
// source's callbacks hold only plain values while libjpeg runs, so the jump
// skips no destructor.
bool runDecoder(Decoder& d, IInStream& stream) {
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = errorExit;
    d.err.pub.emit_message = emitMessage;
    d.err.pub.output_message = outputMessage;
    if (setjmp(d.err.jump)) return false;

    d.created = true;
    jpeg_create_decompress(&d.cinfo);
    d.progress.progress_monitor = monitorProgress;
    d.cinfo.progress = &d.progress;
    jpeg_stdio_stream(&d.cinfo, stream);
    jpeg_read_header(&d.cinfo, TRUE);
    if (!isDecodedImageAllowed(d.cinfo.image_width, d.cinfo.image_height, 3)) return false;
    if (!coefficientsFit(d.cinfo)) return false;
    d.cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&d.cinfo);
    if (d.cinfo.output_components != 3 || d.cinfo.out_color_space != JCS_RGB) return false;
    int const width = static_cast<int>(d.cinfo.output_width);
    int const height = static_cast<int>(d.cinfo.output_height);
    if (!isDecodedImageAllowed(width, height, 3)) return false;

    // Rows of the image lie back to back from the start of its block, in
    // libjpeg's RGB order: decoded in place.
    d.image = newImage(width, height);
    unsigned char* block = d.image->getRGBADataBlock();
    size_t const rowBytes = static_cast<size_t>(width) * 3;
    JSAMPROW rows[16];
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JDIMENSION const first = d.cinfo.output_scanline;
        JDIMENSION count = d.cinfo.output_height - first;
        if (count > 16) count = 16;
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = block + (first + i) * rowBytes;
        jpeg_read_scanlines(&d.cinfo, rows, count);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

} // namespace

void jpeg_stdio_stream(jpeg_decompress_struct* cinfo, IInStream& stream) {
    if (!cinfo->src) {
        void* record = (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT,
                                                   sizeof(StreamSource));
        StreamSource* source = static_cast<StreamSource*>(record);
        source->buffer = static_cast<JOCTET*>((*cinfo->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, InputBufferBytes * sizeof(JOCTET)));
        cinfo->src = &source->pub;
    }
    StreamSource* source = reinterpret_cast<StreamSource*>(cinfo->src);
    source->pub.init_source = initSource;
    source->pub.fill_input_buffer = fillInputBuffer;
    source->pub.skip_input_data = skipInputData;
    source->pub.resync_to_restart = jpeg_resync_to_restart;
    source->pub.term_source = termSource;
    source->pub.bytes_in_buffer = 0;
    source->pub.next_input_byte = nullptr;
    source->stream = &stream;
}

bool CJPGLoader::hasImageExtension(IURI const& uri) const {
    return uri.hasFileExtension(String(".jpg"));
}

P<IImage> CJPGLoader::tryLoadImage(IInStream& stream, TConstOptArg<IValueList>) {
    PCT<IURI> uri = stream.getURI();
    if (!uri || !hasImageExtension(*uri)) return nullptr;
    if (!scansFit(stream)) return nullptr;
    Decoder decoder;
    if (!runDecoder(decoder, stream)) return nullptr;
    P<IImage> image(decoder.image);
    return image;
}

P<IImage> CJPGLoader::tryLoadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    if (!hasImageExtension(uri)) return nullptr;
    P<IInStream> stream = IStreamManager::getGlobalInstance()->createInStream(uri, IStreamFactory::InShareRead);
    return tryLoadImage(*stream, options);
}

P<IImage> CJPGLoader::loadImage(IInStream& stream, TConstOptArg<IValueList> options) {
    P<IImage> image = tryLoadImage(stream, options);
    if (!image) throw CFileFormatNotSupportedError();
    return image;
}

P<IImage> CJPGLoader::loadImage(IURI const& uri, TConstOptArg<IValueList> options) {
    P<IInStream> stream = IStreamManager::getGlobalInstance()->createInStream(uri, IStreamFactory::InShareRead);
    return loadImage(*stream, options);
}

} // namespace jpg
} // namespace format
} // namespace gui
} // namespace zuvo
