#include "wxutil/picture/JpegPicture.h"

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
    if (markers.getScans() > jpg::MaxJPEGScans) {
        walk.why = "a JPEG of " + std::to_string(markers.getScans()) + " scans, more than " +
                   std::to_string(jpg::MaxJPEGScans);
    } else if (image + static_cast<unsigned long long>(jpg::jpegCoefficientBytes(markers)) > decodeBytes) {
        walk.why = "a JPEG whose decoder would keep more than " + std::to_string(decodeBytes >> 20) + " MiB";
    }
    return walk;
}

} // namespace picture
} // namespace wxutil
