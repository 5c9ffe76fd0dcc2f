/*
 * Passes over the chunks of a file in memory and feeds JDAT and JDAA data to two marker walks, so
 * that a JPEG stream split over several chunks is read as one. A JHDR starts both walks anew. At
 * the IEND, or where the chunks end without one, streamFits judges both.
 */
#include "zuvo/gui/imaging/format/mng/JNGLimits.h"

#include <cstdint>
#include <cstring>

#include "zuvo/gui/imaging/ImageLimits.h"
#include "zuvo/gui/imaging/format/jpg/JPGStructure.h"
#include "zuvo/gui/imaging/format/mng/ChunkLayout.h"

namespace zuvo {
namespace gui {
namespace format {
namespace mng {

namespace {

using jpg::CJPEGMarkerWalk;

// Pictures libmng may decode in all for the scans of one progressive stream.
constexpr int64_t ScanPasses = 16;

bool streamFits(CJPEGMarkerWalk const& walk) {
    if (walk.getScans() > jpg::MaxJPEGScans) return false;
    int64_t const pixels = int64_t(walk.getWidth()) * walk.getHeight();
    // The scan check above keeps this product small: sides of 16 bits and 100 scans stay below
    // 2^39.
    if (walk.isProgressive() && pixels * walk.getScans() > ScanPasses * MaxDecodedImagePixels) return false;
    // Negative once the RGBA pixels alone pass the limit, which refuses even a stream without kept
    // coefficients; without a frame both sides allow it.
    return jpg::jpegCoefficientBytes(walk) <= MaxDecodedImageBytes - 4 * pixels;
}

} // namespace

bool jngStreamsFit(unsigned char const* bytes, size_t size) {
    if (bytes == nullptr || size < SignatureBytes) return true;
    CJPEGMarkerWalk colour;
    CJPEGMarkerWalk alpha;
    bool inPicture = false;
    for (size_t at = SignatureBytes; size - at >= FrameBytes;) {
        unsigned char const* chunk = bytes + at;
        uint32_t const length = be32(chunk);
        // Subtracting cannot wrap after the loop's check: with 22 bytes left, a length up to 10
        // passes.
        if (length > size - at - FrameBytes) break;
        unsigned char const* data = chunk + 8;
        if (isType(chunk, "JHDR")) {
            colour = CJPEGMarkerWalk();
            alpha = CJPEGMarkerWalk();
            inPicture = true;
        } else if (inPicture && isType(chunk, "JDAT")) {
            colour.feed(data, length);
        } else if (inPicture && isType(chunk, "JDAA")) {
            alpha.feed(data, length);
        } else if (inPicture && isType(chunk, "IEND")) {
            if (!streamFits(colour) || !streamFits(alpha)) return false;
            inPicture = false;
        }
        at += FrameBytes + length;
    }
    return !inPicture || (streamFits(colour) && streamFits(alpha));
}

} // namespace mng
} // namespace format
} // namespace gui
} // namespace zuvo
